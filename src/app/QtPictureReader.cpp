#include "app/QtPictureReader.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <climits>

namespace {

std::string Quoted(const std::string& strPath) {
    return "\"" + strPath + "\"";
}

[[noreturn]] void ThrowUnreadable(const std::string& strPath, const QImageReader& reader) {
    const QString strWhy = reader.errorString();
    throw CPictureReadError(
        "Cannot read the picture " + Quoted(strPath) +
        (strWhy.isEmpty() ? std::string(".") : ": " + strWhy.toStdString() + "."));
}

void CheckSize(const std::string& strPath, std::uint64_t w, std::uint64_t h,
               std::uint64_t nMaxPixels) {
    if (w * h > nMaxPixels)
        throw CPictureTooLargeError(strPath, w, h);
}

}  // namespace

void CQtPictureReader::ReadPictures(const std::string& strPath, std::uint64_t nMaxPixels,
                                    const std::function<bool(CGreyPicture&&)>& take) {
    // Opened as every reader opens files: a named pipe is refused instead of blocking for ever.
    const CFile file = OpenPictureFile(strPath);
    QFile device;
    if (!device.open(file.GetDescriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        throw CPictureReadError("Cannot open the picture " + Quoted(strPath) + ".");
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    // Qt refuses to allocate more than this for one decoded picture (4 bytes a pixel), whatever
    // size the file declares; our own check below comes first wherever the header tells.
    const std::uint64_t nLimitMiB = std::max<std::uint64_t>(1, (nMaxPixels * 4) >> 20);
    reader.setAllocationLimit(static_cast<int>(std::min<std::uint64_t>(nLimitMiB, INT_MAX)));
    if (!reader.canRead())
        ThrowUnreadable(strPath, reader);
    for (int n = 0;; ++n) {
        const QSize declared = reader.size();
        if (declared.isValid()) {
            CheckSize(strPath, static_cast<std::uint64_t>(declared.width()),
                      static_cast<std::uint64_t>(declared.height()), nMaxPixels);
        }
        QImage image;
        if (!reader.read(&image)) {
            // Past the last frame of an animated picture reading simply stops.
            if (n > 0 && reader.error() == QImageReader::UnknownError)
                return;
            if (n > 0 && !reader.canRead())
                return;
            ThrowUnreadable(strPath, reader);
        }
        CheckSize(strPath, static_cast<std::uint64_t>(image.width()),
                  static_cast<std::uint64_t>(image.height()), nMaxPixels);
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        if (rgba.isNull())
            throw CPictureReadError("Not enough memory for the picture " + Quoted(strPath) + ".");
        if (!take(GreyFromRgba(rgba.constBits(), rgba.width(), rgba.height(),
                               static_cast<std::size_t>(rgba.bytesPerLine())))) {
            return;
        }
        if (!reader.supportsAnimation() || !reader.canRead())
            return;
    }
}
