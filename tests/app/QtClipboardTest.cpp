// The Qt clipboard port on the offscreen platform: what Copy offers, what Paste takes.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <memory>

#include "app/QtClipboard.h"
#include "document/export/PixelFunctions.h"
#include "view/exchange/Dib.h"

namespace {

// A 5 × 3 monochrome picture, black at (0, 0) and (4, 2), as the CF_DIB block Copy makes.
std::vector<BYTE> SampleDib() {
    // 0xFF sets every bit, which makes the whole picture white; the two calls below then clear one
    // pixel each to black.
    std::vector<BYTE> mono(static_cast<std::size_t>(MonoStride(5) * 3), 0xFF);
    SetMonoPixel(mono.data(), 5, 3, 0, 0, 0);
    SetMonoPixel(mono.data(), 5, 3, 4, 2, 0);
    return MonoToDib24(mono.data(), 5, 3, CRect(0, 0, 5, 3));
}

// QClipboard takes ownership of the mime data, so the pointer must be released here or the object
// would be deleted twice.
void SetClipboard(std::unique_ptr<QMimeData> pData) {
    QGuiApplication::clipboard()->setMimeData(pData.release());
}

}  // namespace

TEST(QtClipboard, CopyOffersTheDibAsBmpAndPng) {
    CQtClipboard clipboard;
    ASSERT_TRUE(clipboard.OpenClipboard());
    const std::vector<BYTE> dib = SampleDib();
    // The block is handed over between OpenClipboard and CloseClipboard; the checks read the
    // system clipboard only after the close.
    ASSERT_TRUE(clipboard.SetDib(dib));
    clipboard.CloseClipboard();
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    ASSERT_TRUE(pData->hasFormat("image/bmp"));
    ASSERT_TRUE(pData->hasFormat("image/png"));
    const QByteArray bmp = pData->data("image/bmp");
    const std::vector<BYTE> expected = Dib24ToBmpFile(dib);
    // The BMP must equal the output of Dib24ToBmpFile byte for byte, while the PNG is checked by
    // its decoded pixels, since its compressed bytes may vary.
    EXPECT_EQ(std::vector<BYTE>(bmp.begin(), bmp.end()), expected);
    QImage png;
    ASSERT_TRUE(png.loadFromData(pData->data("image/png"), "PNG"));
    ASSERT_EQ(png.size(), QSize(5, 3));
    // The mask drops the alpha byte, so only red, green and blue are compared.
    EXPECT_EQ(png.pixel(0, 0) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(png.pixel(4, 2) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(png.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    // Another reader of the BMP agrees with ours.
    QImage fromBmp;
    ASSERT_TRUE(fromBmp.loadFromData(bmp, "BMP"));
    // Both pictures are brought to one pixel format first, so that the comparison is about pixels
    // and not about how each decoder stores them.
    EXPECT_EQ(fromBmp.convertToFormat(QImage::Format_RGB32),
              png.convertToFormat(QImage::Format_RGB32));
}

TEST(QtClipboard, PasteTakesBmpAsItStands) {
    auto pData = std::make_unique<QMimeData>();
    const std::vector<BYTE> bmp = Dib24ToBmpFile(SampleDib());
    // This constructor copies the bytes, so the mime data does not depend on the vector.
    pData->setData("image/bmp", QByteArray(reinterpret_cast<const char*>(bmp.data()),
                                           static_cast<qsizetype>(bmp.size())));
    SetClipboard(std::move(pData));
    CQtClipboard clipboard;
    const CClipboardPicture picture = clipboard.GetPicture();
    // The form tells that the data is a whole BMP file, file header included, and not a bare DIB
    // block.
    EXPECT_EQ(picture.form, CClipboardPicture::Form::BmpFile);
    EXPECT_EQ(picture.data, bmp);
}

TEST(QtClipboard, PasteConvertsAnyOtherImageTo24Bits) {
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(255, 255, 255));
    image.setPixel(0, 0, qRgb(0, 0, 0));
    // Together with the grey pixel below, this brackets the threshold: a level close to 0 turns
    // black, and 128 already turns white.
    image.setPixel(1, 0, qRgb(1, 0, 0));        // near black: dark, so black
    image.setPixel(2, 0, qRgb(128, 128, 128));  // mid-grey: white
    image.setPixel(2, 1, qRgb(0, 0, 0));
    auto pData = std::make_unique<QMimeData>();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    // No "image/bmp" is offered here, so the picture has to come back converted, as a DIB.
    pData->setData("image/png", png);
    pData->setImageData(image);
    SetClipboard(std::move(pData));
    CQtClipboard clipboard;
    const CClipboardPicture picture = clipboard.GetPicture();
    ASSERT_EQ(picture.form, CClipboardPicture::Form::Dib);
    const CDibRead read = ReadDib24(picture.data);
    ASSERT_EQ(read.status, DibStatus::Ok);
    ASSERT_EQ(read.picture.nWidth, 3);
    ASSERT_EQ(read.picture.nHeight, 2);
    // ReadDib24 yields one bit per pixel, 0 for black and 1 for white.
    auto mono = [&](int x, int y) { return GetMonoPixel(read.picture.bits.data(), 3, 2, x, y); };
    EXPECT_EQ(mono(0, 0), 0);
    EXPECT_EQ(mono(1, 0), 0);
    EXPECT_EQ(mono(2, 0), 1);
    EXPECT_EQ(mono(2, 1), 0);
}

TEST(QtClipboard, TextOnlyHoldsNoPicture) {
    auto pData = std::make_unique<QMimeData>();
    pData->setText("not a picture");
    SetClipboard(std::move(pData));
    EXPECT_EQ(CQtClipboard().GetPicture().form, CClipboardPicture::Form::None);
}

TEST(QtClipboard, ImagesPastTheLimitGiveAHeaderTheReaderRefuses) {
    // 8192 × 3 = 24576 bytes a row, times 4096 rows, is 100663296 bytes. The pixels are never set,
    // since only the size matters.
    const QImage huge(8192, 4096, QImage::Format_RGB32);  // 96 MiB of 24-bit rows
    const std::vector<BYTE> dib = ImageToDib(huge);
    // 40 bytes are the info header alone: no rows are stored, and the reader must report that as
    // an error.
    EXPECT_EQ(dib.size(), 40u);
    EXPECT_NE(ReadDib24(dib).status, DibStatus::Ok);
}
