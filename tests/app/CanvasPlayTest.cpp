// Play in the canvas shows each frame magnified ahead of its turn: what reaches the window is
// the frame on show, at the zoom and scroll position of the canvas, never the one coming next.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <vector>

#include "ShellFixture.h"
#include "app/CanvasPlayer.h"

namespace {

QImage Shot(CCanvasWidget& canvas) {
    return canvas.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Frames of the shell's size, each with a pattern of its own, so that any two differ everywhere.
void MarkFrames(CKalvettoDoc& doc, int nFrames) {
    while (doc.GetFrameCount() < nFrames)
        doc.AddFrame();
    for (int n = 0; n < nFrames; ++n) {
        CBitmap& frame = *doc.GetFrameBitmap(n);
        BYTE* pBits = frame.GetBits();
        const int nBytes = frame.GetStride() * frame.GetHeight();
        for (int i = 0; i < nBytes; ++i)
            pBits[i] = static_cast<BYTE>((i * 37 + n * 101) ^ (i / frame.GetStride()));
        doc.SetFrameTime(n, 1);
    }
}

// Whether the canvas shows frame nIndex: each pixel in view matches the frame's pixel under it.
bool ShowsFrame(ShellFixture& f, const QImage& shot, int nIndex) {
    const CBitmap& frame = *f.Doc().GetFrameBitmap(nIndex);
    const CPoint scroll = f.parts->pCanvas->GetScrollPosition();
    for (int y = 0; y < frame.GetHeight(); y += 3)
        for (int x = 0; x < frame.GetWidth(); x += 5) {
            const CPoint w = f.View().FrameToWindow(CPoint(x, y));
            const QPoint p(w.x - scroll.x, w.y - scroll.y);
            if (!shot.rect().contains(p))
                continue;
            const bool bBlack =
                (frame.GetBits()[y * frame.GetStride() + x / 8] & (0x80 >> (x % 8))) == 0;
            if (((shot.pixel(p) & 0xFFFFFF) == 0) != bBlack)
                return false;
        }
    return true;
}

// Plays from the first frame until the shown callback stops the run, or ten seconds pass.
void PlayFromTheStart(ShellFixture& f) {
    f.View().m_nCurFrame = 0;
    f.View().StartPlayingInCanvas();
    QElapsedTimer timer;
    timer.start();
    while (f.View().IsPlayingInCanvas() && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(CanvasPlay, EveryFrameShownIsTheCurrentOne) {
    ShellFixture f;
    f.Start();
    MarkFrames(f.Doc(), 4);
    f.Frame().resize(900, 700);
    f.Frame().show();
    f.Frame().SetZoomFactor(3);
    f.Idle();
    CCanvasPlayer& player = *f.parts->pCanvasPlayer;
    std::vector<int> shown;
    std::vector<bool> right;
    player.SetShownCallback([&](int nIndex) {
        // The next frame is made ready by now: a paint must still show this one.
        shown.push_back(nIndex);
        right.push_back(nIndex == f.View().m_nCurFrame &&
                        ShowsFrame(f, Shot(*f.parts->pCanvas), nIndex));
        if (shown.size() >= 8)
            f.View().StopPlayingInCanvas();
    });
    PlayFromTheStart(f);
    ASSERT_EQ(shown.size(), 8u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], static_cast<int>((i + 1) % 4)) << i;
        EXPECT_TRUE(right[i]) << "frame " << shown[i];
    }
    EXPECT_TRUE(ShowsFrame(f, Shot(*f.parts->pCanvas), f.View().m_nCurFrame));
}

// What reaches the window, read back from it rather than painted anew.
QImage OnScreen(ShellFixture& f) {
    QWidget* viewport = f.parts->pCanvas->viewport();
    const QPoint at = viewport->mapTo(&f.Frame(), QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(f.Frame().winId(), at.x(), at.y(), viewport->width(), viewport->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Whether every pixel of the picture in view is frame nIndex's pixel under it.
bool ShowsWholeFrame(ShellFixture& f, const QImage& shot, int nIndex) {
    const CBitmap& frame = *f.Doc().GetFrameBitmap(nIndex);
    const CPoint scroll = f.parts->pCanvas->GetScrollPosition();
    const int nZoom = f.View().m_nZoom;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const CPoint origin = f.View().FrameToWindow(CPoint(0, 0));
            const int fx = (x + scroll.x - origin.x) / nZoom;
            const int fy = (y + scroll.y - origin.y) / nZoom;
            if (x + scroll.x < origin.x || y + scroll.y < origin.y || fx >= frame.GetWidth() ||
                fy >= frame.GetHeight())
                continue;
            const bool bBlack =
                (frame.GetBits()[fy * frame.GetStride() + fx / 8] & (0x80 >> (fx % 8))) == 0;
            if (((shot.pixel(x, y) & 0xFFFFFF) == 0) != bBlack)
                return false;
        }
    return true;
}

// Frames that differ from each other in a small part only: the window gets that part alone, and
// still shows every frame whole, also after a scroll during the run.
TEST(CanvasPlay, FramesThatDifferInAPartShowWhole) {
    ShellFixture f;
    f.Start();
    CKalvettoDoc& doc = f.Doc();
    while (doc.GetFrameCount() < 5)
        doc.AddFrame();
    for (int n = 0; n < 5; ++n) {
        CBitmap& frame = *doc.GetFrameBitmap(n);
        // A black block that moves, and frame 3 the same as frame 2.
        const int x0 = 8 + 13 * std::min(n, 2) + (n == 4 ? 50 : 0);
        for (int y = 30; y < 42; ++y)
            for (int x = x0; x < x0 + 12; ++x)
                frame.GetBits()[y * frame.GetStride() + x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
        doc.SetFrameTime(n, 1);
    }
    f.Frame().resize(700, 500);
    f.Frame().show();
    f.Frame().SetZoomFactor(6);
    f.Idle();
    QScrollBar* pScroll = f.parts->pCanvas->horizontalScrollBar();
    ASSERT_GT(pScroll->maximum(), 40);
    CCanvasPlayer& player = *f.parts->pCanvasPlayer;
    std::vector<int> shown;
    std::vector<bool> whole;
    player.SetShownCallback([&](int nIndex) {
        shown.push_back(nIndex);
        whole.push_back(ShowsWholeFrame(f, OnScreen(f), nIndex));
        if (shown.size() == 6)
            pScroll->setValue(37);
        if (shown.size() >= 12)
            f.View().StopPlayingInCanvas();
    });
    PlayFromTheStart(f);
    ASSERT_EQ(shown.size(), 12u);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(whole[i]) << "change " << i << ", frame " << shown[i];
}

TEST(CanvasPlay, PictureMadeAheadIsTheMagnifiedFrame) {
    // Zooms with the picture inside the window and larger than it, scrolled to its middle.
    struct Case {
        int nZoom;
        bool bScrolled;
    };
    for (const Case c : {Case{1, false}, Case{3, false}, Case{8, false}, Case{8, true}}) {
        SCOPED_TRACE(c.nZoom);
        ShellFixture f;
        f.Start();
        MarkFrames(f.Doc(), 2);
        f.Doc().SetFrameTime(0, 1000);  // no tick comes while the pictures are compared
        f.Frame().resize(700, 500);
        f.Frame().show();
        f.Frame().SetZoomFactor(c.nZoom);
        f.Idle();
        CCanvasWidget& canvas = *f.parts->pCanvas;
        if (c.bScrolled) {
            canvas.horizontalScrollBar()->setValue(canvas.horizontalScrollBar()->maximum() / 2 + 3);
            canvas.verticalScrollBar()->setValue(canvas.verticalScrollBar()->maximum() / 2 + 1);
        }
        f.View().m_nCurFrame = 0;
        f.View().StartPlayingInCanvas();
        f.Idle();
        ASSERT_TRUE(f.View().IsPlayingInCanvas());
        const QImage magnified = Shot(canvas);
        ASSERT_TRUE(ShowsFrame(f, magnified, 0));
        canvas.PrepareAhead(0, *f.View().m_pbmWork->Data(), f.View().FrameRect());
        EXPECT_EQ(Shot(canvas), magnified);
        // The picture made ahead is what is painted: one of another frame shows that frame.
        BitmapData other = *f.View().m_pbmWork->Data();
        std::fill(other.colour.begin(), other.colour.end(), 0x00FFFFFFu);
        canvas.PrepareAhead(0, other, f.View().FrameRect());
        const QImage white = Shot(canvas);
        EXPECT_NE(white, magnified);
        canvas.DropAhead();
        EXPECT_EQ(Shot(canvas), magnified);
        // Without a picture of the frame on show to start from, a change of one pixel still
        // makes the whole picture.
        canvas.PrepareAhead(1, *f.View().m_pbmWork->Data(), f.View().FrameRect());
        canvas.PrepareAhead(0, other, CRect(0, 0, 1, 1));
        EXPECT_EQ(Shot(canvas), white);
        canvas.DropAhead();
        f.View().StopPlayingInCanvas();
    }
}

}  // namespace
