// Qt's decoders behind "Import image sequence...": grey levels seen over white, every frame of an
// animated picture, and pictures that are refused with their name.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "app/QtPictureReader.h"
#include "document/KalvettoDoc.h"

namespace {

// Runs CQtPictureReader on files written to a temporary folder and looks at what reaches its
// callback. ReadAll gathers the pictures and the text of a CPictureReadError in this struct, so a
// test can check both after one call. The inputs are pictures saved by Qt, a GIF exported by the
// document, a GIF held as bytes, and damaged or hostile-sized files built by hand. The expected
// grey levels come from the usual weights for red, green and blue, after blending with white.
struct Read {
    std::vector<CGreyPicture> pictures;
    std::string strError;
};

// The default limit is 1 << 20 = 1048576 pixels, far above the small samples. Only
// CPictureReadError is caught; another exception would fail the test.
Read ReadAll(const QString& strPath, std::uint64_t nMaxPixels = 1 << 20, int nTake = 100) {
    Read r;
    CQtPictureReader reader;
    try {
        reader.ReadPictures(strPath.toStdString(), nMaxPixels, [&](CGreyPicture&& p) {
            r.pictures.push_back(std::move(p));
            // True asks for the next picture. With nTake 1 the size is already 1 after the first,
            // 1 < 1 is false, and reading ends.
            return static_cast<int>(r.pictures.size()) < nTake;
        });
    } catch (const CPictureReadError& e) {
        r.strError = e.what();
    }
    return r;
}

// 3 × 2: black, mid-grey, white; red, transparent, half-transparent black.
QImage Sample() {
    // ARGB32 keeps the alpha that the two last pixels of the second row need.
    QImage image(3, 2, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, QColor(0, 0, 0));
    image.setPixelColor(1, 0, QColor(128, 128, 128));
    image.setPixelColor(2, 0, QColor(255, 255, 255));
    image.setPixelColor(0, 1, QColor(255, 0, 0));
    image.setPixelColor(1, 1, QColor(0, 0, 0, 0));
    image.setPixelColor(2, 1, QColor(0, 0, 0, 128));
    return image;
}

// The checksum that PNG chunks carry: it starts with all bits set and is inverted at the end.
quint32 Crc32(const QByteArray& bytes) {
    quint32 c = 0xFFFFFFFFu;
    for (char ch : bytes) {
        // Without the cast, a byte from 0x80 up could be sign-extended where char is signed and
        // would disturb the upper 24 bits.
        c ^= static_cast<unsigned char>(ch);
        // 0u - (c & 1) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

}  // namespace

TEST(QtPictureReader, ReadsGreyLevelsOverWhiteFromEveryFormat) {
    QTemporaryDir dir;
    struct Case {
        const char* format;
        bool bAlpha;  // the format keeps transparency
        bool bExact;  // lossless
    };
    for (const Case& c :
         {Case{"png", true, true}, Case{"bmp", false, true}, Case{"jpg", false, false}}) {
        const QString strPath = dir.filePath(QStringLiteral("sample.") + c.format);
        // Formats without transparency get a copy converted to RGB32, and their see-through pixels
        // are not checked below.
        QImage image = Sample();
        if (!c.bAlpha)
            image = image.convertToFormat(QImage::Format_RGB32);
        ASSERT_TRUE(image.save(strPath, c.format, 100)) << c.format;
        const Read r = ReadAll(strPath);
        ASSERT_EQ(r.strError, "") << c.format;
        ASSERT_EQ(r.pictures.size(), 1u) << c.format;
        const CGreyPicture& p = r.pictures[0];
        ASSERT_EQ(p.nWidth, 3);
        ASSERT_EQ(p.nHeight, 2);
        // JPEG changes levels even at quality 100, and neighbouring colours bleed into each other,
        // so only the black and white pixels are checked, with a margin.
        if (!c.bExact) {
            EXPECT_LT(p.At(0, 0), 20) << c.format;
            EXPECT_GT(p.At(2, 0), 235) << c.format;
            continue;
        }
        EXPECT_EQ(p.At(0, 0), 0) << c.format;
        EXPECT_EQ(p.At(1, 0), 128) << c.format;
        EXPECT_EQ(p.At(2, 0), 255) << c.format;
        // Pure red: 0.299 × 255 = 76.2, so 76.
        EXPECT_EQ(p.At(0, 1), 76) << c.format;
        if (c.bAlpha) {
            // The pixel is black with alpha 0, so only the white behind it shows.
            EXPECT_EQ(p.At(1, 1), 255);
            // Black at alpha 128 lets 255 - 128 = 127 parts of the white through.
            EXPECT_EQ(p.At(2, 1), 127);
        }
    }
}

TEST(QtPictureReader, AnAnimatedGifGivesEveryFrameAndStopsWhenAsked) {
    QTemporaryDir dir;
    CKalvettoDoc doc;
    doc.SetFrameSize(CSize(8, 4));
    for (int i = 0; i < 3; ++i) {
        doc.AddFrame();
        // Frame i: black from column 0 to column i.
        BitmapData& d = *doc.GetFrameBitmap(i)->Data();
        // The leftmost pixel is the highest bit, and a cleared bit is black: frame 0 gets 0x7F
        // with one black pixel, frame 2 gets 0x1F with three.
        d.MonoRow(1)[0] = static_cast<BYTE>(0xFF >> (i + 1));
    }
    const std::string strPath = dir.filePath(QStringLiteral("three.gif")).toStdString();
    doc.ExportGif(strPath);
    const Read all = ReadAll(QString::fromStdString(strPath));
    ASSERT_EQ(all.strError, "");
    ASSERT_EQ(all.pictures.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Four columns are enough: frame 2 has its last black pixel in column 2, and column 3 is
        // white in every frame.
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(all.pictures[i].At(x, 1), x <= i ? 0 : 255) << "frame " << i << " x " << x;
    }
    // The callback refuses more after the first picture, so the other two frames must not arrive.
    EXPECT_EQ(ReadAll(QString::fromStdString(strPath), 1 << 20, 1).pictures.size(), 1u);
}

// Three frames of 4 × 2 made by Pillow with eight colours; it stored the second and third
// as 4 × 1 pictures over the first (disposal "keep"), so they must be composed. Row 0 of frame k
// holds red, green, grey and blue turned by k; row 1 stays white.
constexpr unsigned char kColourGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x02, 0x00, 0x82, 0x00, 0x00, 0xff, 0xff,
    0xff, 0x00, 0xff, 0x00, 0x80, 0x80, 0x80, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43,
    0x41, 0x50, 0x45, 0x32, 0x2e, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x04,
    0x05, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x02, 0x00, 0x00, 0x08,
    0x0b, 0x00, 0x07, 0x04, 0x10, 0x40, 0x00, 0x80, 0x41, 0x00, 0x01, 0x01, 0x00, 0x21, 0xf9,
    0x04, 0x04, 0x06, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x01, 0x00,
    0x82, 0xff, 0xff, 0xff, 0x00, 0xff, 0x00, 0x80, 0x80, 0x80, 0xff, 0x00, 0x00, 0x00, 0x00,
    0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x07, 0x00, 0x03, 0x08,
    0x20, 0x30, 0x20, 0x20, 0x00, 0x21, 0xf9, 0x04, 0x04, 0x07, 0x00, 0x00, 0x00, 0x2c, 0x00,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x01, 0x00, 0x82, 0xff, 0xff, 0xff, 0x00, 0xff, 0x00, 0x80,
    0x80, 0x80, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x08, 0x07, 0x00, 0x05, 0x10, 0x18, 0x10, 0x20, 0x20, 0x00, 0x3b};

TEST(QtPictureReader, AColourGifGivesEveryComposedFrame) {
    QTemporaryDir dir;
    const QString strPath = dir.filePath(QStringLiteral("colour.gif"));
    {
        // The inner block closes the file, which flushes the bytes to disk before the reader opens
        // it.
        QFile out(strPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(kColourGif), sizeof kColourGif);
    }
    const Read r = ReadAll(strPath);
    ASSERT_EQ(r.strError, "");
    ASSERT_EQ(r.pictures.size(), 3u);
    // The weights give 0.587 × 255 = 149.7 for green and 0.114 × 255 = 29.1 for blue, rounded to
    // 150 and 29.
    const int greys[] = {76, 150, 128, 29};  // red, green, grey, blue
    for (int k = 0; k < 3; ++k) {
        for (int x = 0; x < 4; ++x) {
            // The colours move one place left per frame: in frame 1, column 0 expects greys[1],
            // green, and column 3 wraps round to greys[0], red.
            EXPECT_EQ(r.pictures[k].At(x, 0), greys[(x + k) % 4]) << "frame " << k << " x " << x;
            // The later frames store only row 0, so a white row 1 shows that they were laid over
            // the first.
            EXPECT_EQ(r.pictures[k].At(x, 1), 255) << "frame " << k << " x " << x;
        }
    }
}

TEST(QtPictureReader, RefusalsNameTheFile) {
    QTemporaryDir dir;
    const QString strBig = dir.filePath(QStringLiteral("big.png"));
    ASSERT_TRUE(QImage(64, 64, QImage::Format_RGB32).save(strBig));
    const QString strCut = dir.filePath(QStringLiteral("cut.png"));
    {
        QFile in(strBig), out(strCut);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        // 40 bytes hold the signature (8) and the whole IHDR chunk (25), plus 7 bytes of what
        // follows: the size can be read but the pixels cannot.
        out.write(in.read(40));
    }
    // 65535 × 65535 pixels declared by a PNG of 65 bytes: signature, IHDR, an IDAT of an empty
    // zlib stream and IEND, every chunk with its checksum.
    const QString strHugePng = dir.filePath(QStringLiteral("huge.png"));
    {
        QFile out(strHugePng);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Writes one PNG chunk: length, type, data, checksum. The checksum covers type and data
        // but not the length.
        const auto chunk = [&out](const char* type, const QByteArray& data) {
            QByteArray c = QByteArray(type) + data;
            const quint32 crc = Crc32(c);
            QByteArray length(4, 0), sum(4, 0);
            for (int k = 0; k < 4; ++k) {
                // PNG numbers have their highest byte first: for 13 bytes of data the shifts 24,
                // 16, 8 and 0 give 0, 0, 0, 13.
                length[k] = char(data.size() >> (24 - 8 * k));
                sum[k] = char(crc >> (24 - 8 * k));
            }
            out.write(length + c + sum);
        };
        out.write(QByteArray("\x89PNG\r\n\x1a\n", 8));
        // The explicit length is needed because the data contains zero bytes, at which a plain C
        // string would end.
        chunk("IHDR", QByteArray("\0\0\xff\xff\0\0\xff\xff\x08\0\0\0\0", 13));
        chunk("IDAT", QByteArray("\x78\x9c\x03\0\0\0\0\x01", 8));
        chunk("IEND", QByteArray());
    }
    // The two headers of a 24-bit BMP declaring as many, without its rows: Qt reads no size from
    // it, and its allocation limit refuses the picture.
    const QString strHugeBmp = dir.filePath(QStringLiteral("huge.bmp"));
    {
        QFile out(strHugeBmp);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // 14 bytes of file header and 40 of info header; fields not set below stay zero.
        QByteArray bmp(54, 0);
        // BMP numbers have their lowest byte first, the reverse of PNG: 65535 in four bytes
        // becomes FF FF 00 00.
        const auto put = [&bmp](int at, quint32 v, int n) {
            for (int k = 0; k < n; ++k)
                bmp[at + k] = char(v >> (8 * k));
        };
        bmp[0] = 'B';
        bmp[1] = 'M';
        put(2, 54, 4);      // bfSize
        put(10, 54, 4);     // bfOffBits
        put(14, 40, 4);     // biSize
        put(18, 65535, 4);  // biWidth
        put(22, 65535, 4);  // biHeight
        put(26, 1, 2);      // biPlanes
        put(28, 24, 2);     // biBitCount
        out.write(bmp);
    }
    const QString strText = dir.filePath(QStringLiteral("notes.png"));
    {
        QFile out(strText);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The name ends in .png but the content is text, so the suffix alone must not be enough.
        out.write("not a picture at all\n");
    }
    const QString strPipe = dir.filePath(QStringLiteral("pipe.png"));
    // No one writes to this pipe, so opening it for reading in the usual way would wait without
    // end.
    ASSERT_EQ(::mkfifo(strPipe.toLocal8Bit().constData(), 0600), 0);
    struct Case {
        QString strPath;
        std::uint64_t nMaxPixels;
        const char* pszWhy;
    };
    // The first limit is one pixel below the 4096 of the picture. The limit of 1 << 30 is about
    // 1.07 thousand million, and 65535 × 65535 is about four times that.
    const Case cases[] = {
        {strBig, 64 * 64 - 1, "too large"},
        {strHugePng, std::uint64_t{1} << 30, "too large"},
        {strHugeBmp, std::uint64_t{1} << 30, "Cannot read"},
        {strCut, 1 << 20, "Cannot read"},
        {strText, 1 << 20, "Cannot read"},
        {dir.filePath(QStringLiteral("missing.png")), 1 << 20, "No such file"},
        // Refused before they are opened: a pipe would block the reader for ever.
        {strPipe, 1 << 20, "it is a named pipe, not a regular file"},
        {dir.path(), 1 << 20, "it is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        const Read r = ReadAll(c.strPath, c.nMaxPixels);
        // A refused file must not have delivered any picture before the error.
        EXPECT_TRUE(r.pictures.empty()) << c.strPath.toStdString();
        // The message must hold the full path in double quotes, so the user can tell which file of
        // a sequence failed.
        EXPECT_NE(r.strError.find("\"" + c.strPath.toStdString() + "\""), std::string::npos)
            << r.strError;
        EXPECT_NE(r.strError.find(c.pszWhy), std::string::npos) << r.strError;
    }
    // Exactly at the limit the picture is still accepted: only more pixels than nMaxPixels are
    // refused.
    EXPECT_EQ(ReadAll(strBig, 64 * 64).pictures.size(), 1u);
}
