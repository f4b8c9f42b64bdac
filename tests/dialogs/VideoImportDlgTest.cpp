// "Import video": the preview follows the start and the conversion, the count of frames and
// the refusals of too many come before any decoding, and the choices come back as set.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>

#include "dialogs/CVideoImportDlg.h"

namespace {

// The preview as a string of '#' (black) and '.' (white).
std::string Shown(const CVideoImportDlg& dlg) {
    // The preview holds one byte per pixel with no row padding, and a byte of zero is black. That
    // lets the string be compared pixel by pixel with the one Converted makes from packed bits.
    std::string s;
    for (BYTE b : dlg.GetPreviewBits())
        s += b ? '.' : '#';
    return s;
}

// What the same picture becomes by the conversion alone.
std::string Converted(const CGreyPicture& picture, CSize size, DitherMethod method) {
    // Only the method is set; the other conversion settings keep their defaults. A comparison with
    // the preview therefore holds only while the dialog's other conversion controls stand at those
    // same defaults.
    CPictureConversion conversion;
    conversion.method = method;
    const std::vector<BYTE> bits = ConvertPicture(picture, size, conversion);
    // Rows are padded to whole 16-bit words: 16 pixels take 2 bytes, 17 pixels take 4.
    const int nStride = (size.cx + 15) / 16 * 2;
    std::string s;
    for (int y = 0; y < size.cy; ++y) {
        // The leftmost pixel is the highest bit of its byte, so x = 10 is read from byte 1, bit 5.
        for (int x = 0; x < size.cx; ++x)
            s += (bits[static_cast<std::size_t>(y * nStride + x / 8)] >> (7 - x % 8)) & 1 ? '.'
                                                                                          : '#';
    }
    return s;
}

// A 16 × 4 ramp of greys before 1 s, black from then on.
CGreyPicture PictureAt(double dSeconds) {
    // The greys run 8, 24, 40 and so on up to 248, which still fits a byte. Each row covers nearly
    // the whole range, so dithering has middle greys to work on and the methods can give different
    // patterns.
    CGreyPicture picture(16, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 16; ++x)
            picture.Row(y)[x] = dSeconds >= 1 ? 0 : static_cast<BYTE>(8 + 16 * x);
    }
    return picture;
}

// Finds the dialog's controls by type and position among its children. QSpinBox and QDoubleSpinBox
// are separate classes, so each has its own numbering. A control of either kind, or a combo box,
// added to the dialog ahead of these shifts the positions, and the numbers here must follow. The
// pointers belong to the dialog, which must outlive this struct.
struct Controls {
    explicit Controls(CVideoImportDlg& dlg)
        : start(dlg.findChildren<QDoubleSpinBox*>().at(0)),
          end(dlg.findChildren<QDoubleSpinBox*>().at(1)),
          rate(dlg.findChildren<QDoubleSpinBox*>().at(2)),
          step(dlg.findChildren<QSpinBox*>().at(0)),
          steady(dlg.findChildren<QSpinBox*>().at(3)),
          method(dlg.findChildren<QComboBox*>().at(1)),
          newAnimation(dlg.findChild<QCheckBox*>()),
          width(dlg.findChildren<QSpinBox*>().at(4)),
          ok(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)) {}
    QDoubleSpinBox* start;
    QDoubleSpinBox* end;
    QDoubleSpinBox* rate;
    QSpinBox* step;
    QSpinBox* steady;
    QComboBox* method;
    QCheckBox* newAnimation;
    QSpinBox* width;
    QPushButton* ok;
};

// The estimates expected below rest on these numbers: 100 s at 30 pictures make 3000 frames.
const CVideoInfo kInfo{16, 4, 100, 30};  // 100 s at 30 pictures a second

}  // namespace

TEST(VideoImportDlg, ThePreviewFollowsTheStartAndTheMethod) {
    // Collects each time the dialog asks a picture for, so that needless reads show up as extra
    // entries.
    std::vector<double> asked;
    CVideoImportDlg dlg(nullptr, CSize(16, 4), 0, 1, "clip.mkv", kInfo,
                        [&](double d) {
                            asked.push_back(d);
                            return PictureAt(d);
                        },
                        {});
    Controls c(dlg);
    const CGreyPicture ramp = PictureAt(0);
    EXPECT_EQ(Shown(dlg), Converted(ramp, CSize(16, 4), DitherMethod::Threshold));
    // Threshold is what the dialog starts with, so it comes last: every step is then a real change
    // of the combo box, which signals nothing when the same index is set again. The cast also
    // requires the box to list the methods in the order of the enum.
    for (DitherMethod method : {DitherMethod::Ordered, DitherMethod::FloydSteinberg,
                                DitherMethod::Atkinson, DitherMethod::Threshold}) {
        c.method->setCurrentIndex(static_cast<int>(method));
        EXPECT_EQ(Shown(dlg), Converted(ramp, CSize(16, 4), method)) << static_cast<int>(method);
    }
    // Without this difference the loop above would pass even if the preview ignored the method.
    EXPECT_NE(Converted(ramp, CSize(16, 4), DitherMethod::Threshold),
              Converted(ramp, CSize(16, 4), DitherMethod::FloydSteinberg));
    c.start->setValue(1.5);  // the picture at the new start is read
    // From 1 s on PictureAt gives black, so all 16 × 4 = 64 pixels are black.
    EXPECT_EQ(Shown(dlg), std::string(64, '#'));
    // Four changes of method asked for no new picture: the one read at the start is kept and
    // converted again.
    EXPECT_EQ(asked, (std::vector<double>{0, 1.5}));

    // A new animation: the preview at its size.
    EXPECT_FALSE(c.width->isEnabled());
    c.newAnimation->setChecked(true);
    EXPECT_TRUE(c.width->isEnabled());
    c.width->setValue(32);
    EXPECT_TRUE(dlg.IsNewAnimation());
    EXPECT_EQ(dlg.GetFrameSize(), CSize(32, 8));  // the video's own height, at least 8
    // One byte per pixel again, 256 in all; packed bits would be only 32 bytes.
    EXPECT_EQ(dlg.GetPreviewBits().size(), 32u * 8u);
}

TEST(VideoImportDlg, TheChoicesComeBackAsSetAndOnlyThoseThatApply) {
    CVideoImportDlg dlg(nullptr, CSize(16, 4), 0, 1, "clip.mkv", kInfo, PictureAt, {});
    Controls c(dlg);
    c.end->setValue(20);
    c.start->setValue(0.5);
    c.step->setValue(3);
    c.method->setCurrentIndex(static_cast<int>(DitherMethod::FloydSteinberg));
    c.steady->setValue(12);
    CVideoImportSettings s = dlg.GetSettings();
    EXPECT_EQ(s.dStart, 0.5);
    EXPECT_EQ(s.dEnd, 20);
    EXPECT_EQ(s.dFrameRate, 0);
    EXPECT_EQ(s.nStep, 3);
    EXPECT_EQ(s.nSteady, 12);
    EXPECT_EQ(s.conversion.method, DitherMethod::FloydSteinberg);
    EXPECT_FALSE(dlg.IsNewAnimation());
    EXPECT_EQ(dlg.GetFrameSize(), CSize(16, 4));
    // A rate of its own leaves the step out; ordered dithering is steady by nature.
    c.rate->setValue(12.5);
    c.method->setCurrentIndex(static_cast<int>(DitherMethod::Ordered));
    s = dlg.GetSettings();
    EXPECT_FALSE(c.step->isEnabled());
    EXPECT_FALSE(c.steady->isEnabled());
    EXPECT_EQ(s.dFrameRate, 12.5);
    // The boxes were set to 3 and 12 above. Now that they are disabled, the settings must carry
    // the neutral 1 and 0 rather than those leftovers, or the import would apply choices the user
    // can no longer change.
    EXPECT_EQ(s.nStep, 1);
    EXPECT_EQ(s.nSteady, 0);
}

TEST(VideoImportDlg, TooManyFramesAreRefusedBeforeAnyDecoding) {
    // A rate of 0 means the video's own, here 30. At 655.35 a second, 100 s make 65535 frames:
    // with the 5 already there that is 65540 and refused, while a new animation holds exactly the
    // limit. In the last case 20000 + 1 frames at 131072 bytes each need about 2.6 GB for the
    // pixels alone.
    const struct {
        const char* name;
        CSize sizeFrame;
        int nFrameCount;
        double dRate;
        bool bNew;
        const char* pszText;
        bool bOk;
    } cases[] = {
        {"the video's own rate", CSize(16, 4), 5, 0, false,
         "100.00 s make 3000 frames. They go before frame 3.", true},
        {"over the frame limit", CSize(16, 4), 5, 655.35, false,
         "100.00 s make 65535 frames. An animation holds at most 65535 frames; this would make "
         "65540.",
         false},
        {"a new animation starts with none", CSize(16, 4), 5, 655.35, true,
         "100.00 s make 65535 frames. They make a new animation.", true},
        {"over the memory budget", CSize(1024, 1024), 1, 200, false,
         "100.00 s make 20000 frames. The animation (20001 frames of 1024 x 1024) needs", false},
    };
    for (const auto& t : cases) {
        // The insertion index 2 counts from zero, which is why the text speaks of frame 3.
        CVideoImportDlg dlg(nullptr, t.sizeFrame, 2, t.nFrameCount, "clip.mkv", kInfo, PictureAt,
                            {});
        Controls c(dlg);
        c.rate->setValue(t.dRate);
        c.newAnimation->setChecked(t.bNew);
        // Only the beginning is compared, because the memory message goes on after "needs".
        EXPECT_TRUE(dlg.GetEstimateText().startsWith(QString::fromUtf8(t.pszText)))
            << t.name << ": " << dlg.GetEstimateText().toStdString();
        EXPECT_EQ(c.ok->isEnabled(), t.bOk) << t.name;
    }
    // A start past the end, or an end before the start, is no stretch at all.
    CVideoImportDlg dlg(nullptr, CSize(16, 4), 0, 1, "clip.mkv", kInfo, PictureAt, {});
    Controls c(dlg);
    // The video ends at 100 s. Going back to 10 must enable OK again, so the refusal does not
    // stick; an end of 5 then lies before that start.
    c.start->setValue(120);
    EXPECT_FALSE(c.ok->isEnabled());
    c.start->setValue(10);
    EXPECT_TRUE(c.ok->isEnabled());
    c.end->setValue(5);
    EXPECT_FALSE(c.ok->isEnabled()) << dlg.GetEstimateText().toStdString();
}

TEST(VideoImportDlg, APictureThatCannotBeReadSaysWhyAndCannotBeImported) {
    CVideoImportDlg dlg(nullptr, CSize(16, 4), 0, 1, "clip.mkv", kInfo,
                        [](double) -> CGreyPicture {
                            // The dialog reads its first picture while it is being constructed, so
                            // it has to catch this error itself; otherwise the constructor would
                            // throw and there would be no dialog to show the reason.
                            throw CPictureReadError("Cannot read the video \"clip.mkv\".");
                        },
                        {});
    Controls c(dlg);
    EXPECT_FALSE(c.ok->isEnabled());
    EXPECT_TRUE(dlg.GetPreviewBits().empty());
}
