// The frame strip in the composed shell: clicks go to frames the navigator's way, Shift and Ctrl
// select, the context menu edits the selection, a drag moves it, and the strip follows the
// animation and the canvas.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>

#include "ShellFixture.h"
#include "app/ControlBars.h"
#include "app/NumericField.h"
#include "app/StatusPanes.h"
#include "app/TimelineStrip.h"
#include "view/timeline/TimelineModel.h"

namespace {

// The view's message boxes, answered OK.
class OkPrompts : public IPromptsPort {
  public:
    PromptAnswer ConfirmOkCancel(const std::string& strText, const std::string&) override {
        asked.push_back(strText);
        return PromptAnswer::Ok;
    }
    void MessageBox(const std::string& strText, const std::string&) override {
        asked.push_back(strText);
    }
    std::vector<std::string> asked;
};

class TimelineStripTest : public ::testing::Test, public ShellFixture {
  protected:
    TimelineStripTest() { View().m_pPrompts = &viewPrompts; }
    OkPrompts viewPrompts;
    // An animation of n frames, frame i with its own time i + 1, shown in a wide window.
    void StartWith(int n) {
        Start();
        for (int i = 1; i < n; ++i)
            Doc().AddFrame();
        for (int i = 0; i < n; ++i)
            Doc().SetFrameTime(i, i + 1);
        Frame().SetSegmentRange(n);
        Frame().resize(1400, 800);
        Frame().show();
        Idle();
    }
    CTimelineStrip& Strip() { return *parts->pTimeline; }
    void Mouse(QEvent::Type type, QPoint pt, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, pt, Strip().viewport()->mapToGlobal(pt), Qt::LeftButton, buttons, mods);
        QApplication::sendEvent(Strip().viewport(), &e);
    }
    void Click(int nCell, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QPoint pt = Strip().CellViewRect(nCell).center();
        Mouse(QEvent::MouseButtonPress, pt, mods);
        Mouse(QEvent::MouseButtonRelease, pt, mods);
        Idle();
    }
    std::vector<int> Order() {
        std::vector<int> v;
        for (int i = 0; i < Doc().GetFrameCount(); ++i)
            v.push_back(Doc().GetFrameTime(i));
        return v;
    }
    void Trigger(const char* text) {
        std::unique_ptr<QMenu> menu = Strip().MakeContextMenu();
        for (QAction* a : menu->actions())
            if (a->text() == QString::fromUtf8(text))
                a->trigger();
        Idle();
    }
};

TEST_F(TimelineStripTest, ClicksGoToFramesAndSelect) {
    StartWith(12);
    EXPECT_EQ(Strip().Model().FrameCount(), 12);
    Click(2);
    EXPECT_EQ(View().m_nCurFrame, 2);
    EXPECT_EQ(Frame().Panes().Text(4), "Frame: 3/12");
    EXPECT_EQ(Frame().Bars().m_edtDuration->Text(), "3");
    Click(5, Qt::ShiftModifier);
    EXPECT_EQ(View().m_selFrames.Indices(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(View().m_nCurFrame, 2);
    Click(8, Qt::ControlModifier);
    Click(3, Qt::ControlModifier);
    EXPECT_EQ(View().SelectedFrames(), (std::vector<int>{2, 4, 5, 8}));
    EXPECT_TRUE(Strip().Model().Cell(8).bSelected);
    EXPECT_FALSE(Strip().Model().Cell(3).bSelected);
    // A plain click on a selected cell selects just it, at the release.
    Click(4);
    EXPECT_EQ(View().SelectedFrames(), (std::vector<int>{4}));
    EXPECT_EQ(View().m_nCurFrame, 4);
    // Keys elsewhere move the current frame; the selection follows it.
    Frame().OnCommand(ID_FRAME_NEXT);
    Idle();
    EXPECT_EQ(View().SelectedFrames(), (std::vector<int>{5}));
    EXPECT_TRUE(Strip().Model().Cell(5).bCurrent);
}

TEST_F(TimelineStripTest, ContextMenuEditsTheSelection) {
    StartWith(6);
    std::unique_ptr<QMenu> menu = Strip().MakeContextMenu();
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{"Insert frame", "Duplicate", "Delete", "Reverse", "Set time...",
                                  "Always show as onion skin"}));

    Click(1);
    Click(2, Qt::ShiftModifier);
    Trigger("Duplicate");
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 2, 3, 4, 5, 6}));
    EXPECT_EQ(View().m_nCurFrame, 3);
    EXPECT_EQ(Frame().Panes().Text(4), "Frame: 4/8");
    Strip().m_askTime = [](const QString& initial) -> std::optional<QString> {
        EXPECT_EQ(initial, "20");
        return QStringLiteral("254");
    };
    Trigger("Set time...");
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 25, 25, 4, 5, 6}));
    Trigger("Reverse");
    Trigger("Delete");  // two frames: one question naming them
    EXPECT_EQ(viewPrompts.asked,
              std::vector<std::string>{"Are you sure you want to delete these 2 frames"});
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    Frame().OnCommand(ID_EDIT_UNDO);
    Frame().OnCommand(ID_EDIT_UNDO);
    Frame().OnCommand(ID_EDIT_UNDO);
    Idle();
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Strip().Model().Cell(3).nTimeMs, 20);
    Frame().OnCommand(ID_FRAME_DUPLICATE);  // Ctrl+D's command, from the Frame menu
    Idle();
    EXPECT_EQ(Doc().GetFrameCount(), 9);
}

TEST_F(TimelineStripTest, DragMovesTheSelectionToTheMarker) {
    StartWith(12);
    const QPoint from = Strip().CellViewRect(0).center();
    const QPoint to(Strip().CellViewRect(3).left() + 2, from.y());  // the gap before cell 4
    Mouse(QEvent::MouseButtonPress, from);
    Mouse(QEvent::MouseMove, from + QPoint(20, 0));
    Mouse(QEvent::MouseMove, to);
    EXPECT_EQ(Strip().DropGap(), 3);
    Mouse(QEvent::MouseButtonRelease, to);
    Idle();
    EXPECT_EQ(Order(), (std::vector<int>{2, 3, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(View().m_nCurFrame, 2);
    EXPECT_EQ(Strip().DropGap(), -1);
    Frame().OnCommand(ID_EDIT_UNDO);
    Idle();
    EXPECT_EQ(Order()[0], 1);
}

TEST_F(TimelineStripTest, ThumbnailsAreRemadeOnlyForTheFrameThatChanged) {
    StartWith(5);
    Strip().viewport()->repaint();
    CTimelineModel& model = Strip().Model();
    const std::uint64_t nMade = model.ThumbnailsMade();
    EXPECT_EQ(nMade, 5u);
    // Navigation and repaints reuse every thumbnail.
    Click(3);
    Strip().viewport()->repaint();
    EXPECT_EQ(model.ThumbnailsMade(), nMade);
    // A change of the current frame's picture remakes that one only.
    View().OnCommand(ID_SEL_NEGATIVE);
    Strip().OnPicturePresented();
    Strip().viewport()->repaint();
    EXPECT_EQ(model.ThumbnailsMade(), nMade + 1);
    EXPECT_EQ(model.Thumbnail(3).At(0, 0), 0);
    EXPECT_EQ(model.Thumbnail(2).At(0, 0), 255);
    EXPECT_EQ(Frame().findChild<QLabel*>("timelineTotals")->text().toStdString(),
              "5 frames \xC2\xB7 0.15 s    Segment 1\xE2\x80\x93" "1: 1 frame \xC2\xB7 0.01 s");
}

// A scroll moves the strip's pixels and paints what it uncovers: what reaches the screen is
// what painting the whole strip gives.
TEST_F(TimelineStripTest, AScrolledStripShowsWhatAWholePaintingShows) {
    StartWith(60);
    QScrollBar* bar = Strip().horizontalScrollBar();
    QWidget* viewport = Strip().viewport();
    const QRect rc(viewport->mapTo(&Frame(), QPoint(0, 0)), viewport->size());
    const int nPitch = Strip().CellViewRect(1).left() - Strip().CellViewRect(0).left();
    ASSERT_GT(bar->maximum(), 30 * nPitch + 1);
    // The view's edge falls between pictures: a picture's frame cut by the edge of the strip
    // loses a corner pixel in painting, which a moved one keeps.
    for (int nScroll : {3 * nPitch + 1, 17 * nPitch + 1, 5 * nPitch + 1, 30 * nPitch + 1}) {
        SCOPED_TRACE(nScroll);
        bar->setValue(nScroll);
        Idle();
        const QImage shown =
            QGuiApplication::primaryScreen()
                ->grabWindow(Frame().winId(), rc.x(), rc.y(), rc.width(), rc.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        const QImage whole = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), whole.size());
        EXPECT_TRUE(shown == whole);
    }
}

TEST_F(TimelineStripTest, TheViewMenuItemShowsAndHidesTheBar) {
    StartWith(2);
    QToolBar* bar = Frame().Bars().m_wndTimeline;
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(Frame().toolBarArea(bar), Qt::BottomToolBarArea);
    Frame().OnCommand(ID_VIEW_TIMELINE);
    EXPECT_FALSE(bar->isVisible());
    Frame().OnCommand(ID_VIEW_TIMELINE);
    EXPECT_TRUE(bar->isVisible());
}

}  // namespace

TEST_F(TimelineStripTest, AlwaysShowAsOnionSkinTogglesTheSelectedFrames) {
    StartWith(6);
    const auto item = [&](std::unique_ptr<QMenu>& menu) {
        menu = Strip().MakeContextMenu();
        QAction* a = menu->actions().back();
        EXPECT_EQ(a->text(), "Always show as onion skin");
        EXPECT_TRUE(a->isCheckable());
        return a;
    };
    Click(3);
    Click(4, Qt::ShiftModifier);
    std::unique_ptr<QMenu> menu;
    EXPECT_FALSE(item(menu)->isChecked());
    Trigger("Always show as onion skin");
    EXPECT_TRUE(View().IsOnionFixed(3) && View().IsOnionFixed(4));
    EXPECT_TRUE(item(menu)->isChecked());
    Click(0);
    EXPECT_FALSE(item(menu)->isChecked());
    // Both show from frame 0, in the fixed colour, and their bands say so.
    EXPECT_EQ(Strip().Model().Cell(3).onion, OnionSide::Fixed);
    EXPECT_EQ(Strip().Model().Cell(4).crOnion, RGB(154, 205, 154));
    EXPECT_EQ(Strip().Model().Cell(2).onion, OnionSide::None);
    Click(3);
    Trigger("Always show as onion skin");
    EXPECT_FALSE(View().IsOnionFixed(3));
    EXPECT_TRUE(View().IsOnionFixed(4));
}

namespace {

// While the backdrop is edited its own cell stands before frame 1, with the backdrop's picture;
// the frames' cells move one place on and show the frames over it; editing ends, the cell goes.
TEST_F(TimelineStripTest, TheBackdropCellLeadsTheFramesWhileTheBackdropIsEdited) {
    StartWith(3);
    const QRect first = Strip().CellViewRect(0);
    const int nPitch = Strip().CellViewRect(1).left() - first.left();
    const CSize size = Doc().GetFrameSize();
    auto pBackdrop = std::make_unique<CFrame>(size.cx, size.cy);
    for (int y = 0; y < size.cy / 2; ++y) {
        for (int x = 0; x < size.cx / 2; ++x)
            pBackdrop->m_dc.SetPixel(x, y, RGB(0, 0, 0));
    }
    Doc().SetBackdrop(std::move(pBackdrop));
    Commands().OnCommand(ID_FRAME_EDIT_BACKDROP);
    Idle();

    EXPECT_EQ(Strip().CellViewRect(0).left(), first.left() + nPitch);
    const QRect cell = Strip().CellViewRect(-1);
    EXPECT_EQ(cell.left(), first.left());
    EXPECT_LT(cell.right(), Strip().CellViewRect(0).left());
    // Each thumbnail dark in its top-left quarter (the backdrop's black) and white elsewhere.
    const QImage shot = Strip().viewport()->grab().toImage();
    for (int nCell : {-1, 0, 2}) {
        const CRect t = Strip().Model().Layout().ThumbRect(nCell);
        const QRect rc(t.left - Strip().ScrollX(), t.top, t.Width(), t.Height());
        const QPoint dark(rc.left() + rc.width() / 4, rc.top() + rc.height() / 4);
        const QPoint light(rc.left() + rc.width() * 3 / 4, rc.top() + rc.height() * 3 / 4);
        EXPECT_LT(qGray(shot.pixel(dark)), 60) << "cell " << nCell;
        EXPECT_GT(qGray(shot.pixel(light)), 200) << "cell " << nCell;
    }
    // The cell's label is drawn in the text colour below the thumbnail.
    const CRect t = Strip().Model().Layout().ThumbRect(-1);
    bool bLabel = false;
    const QColor text = Strip().palette().color(QPalette::Text);
    for (int y = t.bottom + 2; y < cell.bottom() - 2 && !bLabel; ++y) {
        for (int x = cell.left() + 3; x < cell.left() + 40 && !bLabel; ++x)
            bLabel = QColor(shot.pixel(x, y)) == text;
    }
    EXPECT_TRUE(bLabel);

    Commands().OnCommand(ID_FRAME_EDIT_BACKDROP);
    Idle();
    EXPECT_EQ(Strip().CellViewRect(0), first);
}

}  // namespace
