// The toolbar images: one compiled-in SVG for every button of the bars, drawn sharp at every
// device pixel ratio by the icon engine.
#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <QToolBar>

#include "app/ButtonImages.h"
#include "app/CommandActions.h"
#include "app/ControlBars.h"

namespace {

// Pixels that are neither fully transparent nor fully opaque: the soft edge of a scaled-up image.
int HalfCovered(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(image.pixel(x, y));
            n += a > 0 && a < 255;
        }
    return n;
}

TEST(ButtonImages, EveryBarButtonHasAnImageThatIsSharpAtEveryScale) {
    int nButtons = 0;
    for (const BarDef& def : BarDefinitions()) {
        if (def.nResource == IDR_FILLSTYLE)
            continue;  // the tones are cut from the tone strip
        for (const BarSlot& slot : def.items) {
            if (slot.kind != BarSlot::Kind::Button)
                continue;
            ++nButtons;
            SCOPED_TRACE(slot.nID);
            const QIcon icon = ButtonIcon(slot.nID);
            ASSERT_FALSE(icon.isNull());
            for (const qreal dpr : {1.0, 1.5, 2.0, 3.0}) {
                const QImage shown = icon.pixmap(QSize(kButtonWidth, kButtonHeight), dpr)
                                         .toImage()
                                         .convertToFormat(QImage::Format_ARGB32);
                ASSERT_EQ(shown.size(), QSize(kButtonWidth, kButtonHeight) * dpr) << dpr;
                // Drawn at that size: the same as the image rendered for it, with ink in it.
                const QImage drawn =
                    ButtonImage(slot.nID, dpr).toImage().convertToFormat(QImage::Format_ARGB32);
                ASSERT_EQ(drawn.size(), shown.size());
                EXPECT_EQ(shown, drawn) << dpr;
                int nInk = 0;
                for (int y = 0; y < drawn.height(); ++y)
                    for (int x = 0; x < drawn.width(); ++x)
                        nInk += qAlpha(drawn.pixel(x, y)) == 255;
                EXPECT_GT(nInk, 0) << dpr;
            }
            // Sharper than the 1x image scaled up: its soft edge is no wider.
            const QImage one = ButtonImage(slot.nID, 1.0).toImage();
            const QImage scaled =
                one.scaled(one.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32);
            const QImage two =
                ButtonImage(slot.nID, 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_LT(HalfCovered(two), HalfCovered(scaled));
        }
    }
    EXPECT_EQ(nButtons, 45);  // Preview is on two bars
}

TEST(ButtonImages, AnIdWithoutAButtonHasNoImage) {
    EXPECT_TRUE(ButtonImage(ID_FILE_SAVE_AS).isNull());
    EXPECT_TRUE(ButtonIcon(ID_FILE_SAVE_AS).isNull());
}

}  // namespace
