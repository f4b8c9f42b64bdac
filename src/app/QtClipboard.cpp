/*
 * Moves pictures between 24-bit DIB blocks and the system clipboard, and asks for a bitmap file to
 * insert. SetDib decodes the block with DibToImage, then offers the block itself wrapped as a BMP
 * file next to a PNG of the decoded image. GetPicture goes the other way: it hands over BMP bytes
 * undecoded when there are any, and otherwise converts the offered image with ImageToDib.
 */
#include "app/QtClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

#include "app/FileFolders.h"
#include "view/exchange/Dib.h"

namespace {

constexpr const char* kMimeBmp = "image/bmp";
constexpr const char* kMimePng = "image/png";

}  // namespace

QImage DibToImage(const std::vector<BYTE>& dib) {
    const CDibParse p = ParseDib24(dib);
    if (p.status != DibStatus::Ok)
        return QImage();
    const CDibLayout& l = p.layout;
    QImage image(l.nWidth, l.nHeight, QImage::Format_RGB888);
    if (image.isNull())
        return image;
    for (int i = 0; i < l.nHeight; ++i) {
        const BYTE* pRow = dib.data() + l.nPixelOffset + static_cast<std::size_t>(i) * l.nRowBytes;
        uchar* pOut = image.scanLine(l.bTopDown ? i : l.nHeight - 1 - i);
        for (int j = 0; j < l.nWidth; ++j) {
            // Stored blue, green, red; the image holds red, green, blue.
            pOut[3 * j] = pRow[3 * j + 2];
            pOut[3 * j + 1] = pRow[3 * j + 1];
            pOut[3 * j + 2] = pRow[3 * j];
        }
    }
    return image;
}

std::vector<BYTE> ImageToDib(const QImage& source) {
    const int w = source.width();
    const int h = source.height();
    // DIB rows are padded to a multiple of four bytes, so 3 pixels take 12 bytes rather than 9.
    // The 64-bit type keeps the product with the height from overflowing.
    const std::uint64_t nRowBytes = static_cast<std::uint64_t>(Dib24RowBytes(w));
    const std::uint64_t nImage = nRowBytes * static_cast<std::uint64_t>(h);
    // A null image has width and height 0, so it ends as a bare header too.
    const bool bFits = w > 0 && h > 0 && nImage <= kMaxDibPixelBytes;
    std::vector<BYTE> dib(kDibInfoHeaderSize, 0);
    // No resolution: the picture comes from another program, which may have had none.
    PutDib24InfoHeader(dib.data(), w, h, bFits ? nImage : 0, 0);
    if (!bFits)
        return dib;
    // Converted only after the size check, so an image over the limit is never copied.
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    dib.resize(kDibInfoHeaderSize + static_cast<std::size_t>(nImage), 0);
    for (int y = 0; y < h; ++y) {
        const uchar* pIn = image.constScanLine(y);
        BYTE* pRow =
            dib.data() + kDibInfoHeaderSize + static_cast<std::size_t>(h - 1 - y) * nRowBytes;
        for (int x = 0; x < w; ++x) {
            pRow[3 * x] = pIn[3 * x + 2];
            pRow[3 * x + 1] = pIn[3 * x + 1];
            pRow[3 * x + 2] = pIn[3 * x];
        }
    }
    return dib;
}

bool CQtClipboard::OpenClipboard() {
    // Takes no lock, which is why CloseClipboard has nothing to release.
    return QGuiApplication::clipboard() != nullptr;
}

bool CQtClipboard::SetDib(const std::vector<BYTE>& dib) {
    QClipboard* pClipboard = QGuiApplication::clipboard();
    // Decoding also serves as the check of the block: a null image stops here, before the
    // clipboard is touched.
    const QImage image = DibToImage(dib);
    if (pClipboard == nullptr || image.isNull())
        return false;
    const std::vector<BYTE> bmp = Dib24ToBmpFile(dib);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoded before setMimeData, so a failure leaves the clipboard's present contents in place.
    if (!image.save(&buffer, "PNG"))
        return false;
    auto pData = std::make_unique<QMimeData>();
    pData->setData(kMimeBmp, QByteArray(reinterpret_cast<const char*>(bmp.data()),
                                        static_cast<qsizetype>(bmp.size())));
    pData->setData(kMimePng, png);
    pClipboard->setMimeData(pData.release());  // the clipboard owns it from here
    return true;
}

CClipboardPicture CQtClipboard::GetPicture() {
    CClipboardPicture picture;
    QClipboard* pClipboard = QGuiApplication::clipboard();
    // The clipboard keeps ownership of this object; it must not be deleted here.
    const QMimeData* pData = pClipboard != nullptr ? pClipboard->mimeData() : nullptr;
    if (pData == nullptr)
        return picture;
    if (pData->hasFormat(kMimeBmp)) {
        const QByteArray bytes = pData->data(kMimeBmp);
        picture.form = CClipboardPicture::Form::BmpFile;
        picture.data.assign(bytes.begin(), bytes.end());
        return picture;
    }
    if (!pData->hasImage())
        return picture;
    const QImage image = qvariant_cast<QImage>(pData->imageData());
    if (image.isNull())
        return picture;
    picture.form = CClipboardPicture::Form::Dib;
    picture.data = ImageToDib(image);
    return picture;
}

std::optional<std::string> CQtPictureFile::AskBitmapToInsert() {
    QFileDialog dialog(m_pParent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("bmp");
    dialog.setNameFilters({QStringLiteral("BMP Files (*.bmp)"), QStringLiteral("All Files (*)")});
    const QString strPath = ExecFileDialog(dialog, FileFolder::InsertBitmap);
    if (strPath.isEmpty())
        return std::nullopt;
    return strPath.toStdString();
}
