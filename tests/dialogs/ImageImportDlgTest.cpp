// "Import image sequence": the preview follows every option, and the series is spelled out.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>

#include "dialogs/CImageImportDlg.h"

namespace {

// The preview as a string of '#' (black) and '.' (white).
std::string Shown(const CImageImportDlg& dlg) {
    // One character for each preview byte, any non-zero byte being white. Rows are not separated,
    // so the string reads as a picture only for a frame one row high.
    std::string s;
    for (BYTE b : dlg.GetPreviewBits())
        s += b ? '.' : '#';
    return s;
}

// Counts from zero in the order of the dialog's object tree, so a new widget of class T placed
// earlier shifts the numbers used below. A QDoubleSpinBox is not a QSpinBox and does not count.
template <typename T>
T* Nth(CImageImportDlg& dlg, int n) {
    return dlg.findChildren<T*>().at(n);
}

}  // namespace

TEST(ImageImportDlg, ThePreviewFollowsEveryOption) {
    // An 8 × 1 ramp 0, 32 … 224 in an 8 × 1 frame.
    CGreyPicture ramp(8, 1);
    for (int x = 0; x < 8; ++x)
        ramp.pixels[static_cast<std::size_t>(x)] = static_cast<BYTE>(32 * x);
    // The dialog is never run: setting a widget's value emits its signal at once, and the preview
    // is up to date when the call returns.
    CImageImportDlg dlg(nullptr, CSize(8, 1), 0, {"ramp.png"}, ramp, {});
    auto* pPlacement = Nth<QComboBox>(dlg, 0);
    auto* pMethod = Nth<QComboBox>(dlg, 1);
    auto* pLevel = Nth<QSpinBox>(dlg, 0);
    auto* pContrast = Nth<QSpinBox>(dlg, 1);
    auto* pTime = Nth<QSpinBox>(dlg, 2);
    auto* pGamma = dlg.findChild<QDoubleSpinBox*>();

    EXPECT_EQ(Shown(dlg), "####....");  // 128 and above are white
    // Now 192 is black and only 224 reaches the level.
    pLevel->setValue(200);
    EXPECT_EQ(Shown(dlg), "#######.");
    pGamma->setValue(4.0);  // lightens: 32 → 152, 64 → 180, 96 → 200
    // A value equal to the level is white, so 96, raised to 200, is the first white pixel.
    EXPECT_EQ(Shown(dlg), "###.....");
    // Each option goes back to neutral before the next is tried, so that the preview shows one
    // effect at a time.
    pGamma->setValue(1.0);
    pContrast->setValue(100);  // a step at mid-grey, whatever the level
    EXPECT_EQ(Shown(dlg), "####....");
    pContrast->setValue(0);
    pMethod->setCurrentIndex(static_cast<int>(DitherMethod::FloydSteinberg));
    // Disabled but not reset: the level of 200 is still in the settings read at the end.
    EXPECT_FALSE(pLevel->isEnabled());
    // The expected pattern comes from the converter itself, so this checks that the preview agrees
    // with it. The eight pixels share one byte, leftmost in the highest bit: x = 0 is bit 7, x = 7
    // is bit 0, and a set bit is white.
    std::string diffused;
    for (int x = 0; x < 8; ++x)
        diffused += (GreyToMono(ramp, DitherMethod::FloydSteinberg)[0] >> (7 - x)) & 1 ? '.' : '#';
    EXPECT_EQ(Shown(dlg), diffused);
    pPlacement->setCurrentIndex(static_cast<int>(Placement::Stretch));
    pTime->setValue(12);

    const CImageImportSettings s = dlg.GetSettings();
    EXPECT_EQ(s.conversion.placement, Placement::Stretch);
    EXPECT_EQ(s.conversion.method, DitherMethod::FloydSteinberg);
    EXPECT_EQ(s.conversion.nLevel, 200);
    EXPECT_EQ(s.nFrameTime, 12);
}

TEST(ImageImportDlg, ANumberedFirstFileOffersItsSeries) {
    QTemporaryDir dir;
    for (const char* name : {"walk_01.png", "walk_02.png", "walk_03.png"}) {
        // Opening for writing creates empty files, which is enough: the series is found by name,
        // and the picture is passed in separately.
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const std::string strFirst = dir.filePath(QStringLiteral("walk_01.png")).toStdString();
    CImageImportDlg dlg(nullptr, CSize(4, 4), 2, {strFirst}, CGreyPicture(4, 4), {});
    auto* pSeries = dlg.findChild<QCheckBox*>();
    EXPECT_TRUE(pSeries->isChecked());
    ASSERT_EQ(dlg.GetFiles().size(), 3u);
    EXPECT_EQ(dlg.GetFiles().back(), dir.filePath(QStringLiteral("walk_03.png")).toStdString());
    pSeries->setChecked(false);
    EXPECT_EQ(dlg.GetFiles(), std::vector<std::string>{strFirst});

    // Several files chosen: they are the list, in the order given.
    CImageImportDlg list(nullptr, CSize(4, 4), 0, {"b.png", "a.png"}, CGreyPicture(4, 4), {});
    // There is no series to offer for a list. The names are given out of alphabetical order, so
    // sorting them would show.
    EXPECT_FALSE(list.findChild<QCheckBox*>()->isEnabled());
    EXPECT_EQ(list.GetFiles(), (std::vector<std::string>{"b.png", "a.png"}));
}
