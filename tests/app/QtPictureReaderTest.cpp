// Qt's decoders behind "Import image sequence...": grey levels seen over white, every frame of an
// animated picture, and pictures that are refused with their name.

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "app/QtPictureReader.h"
#include "document/KalvettoDoc.h"

namespace {

struct Read {
    std::vector<CGreyPicture> pictures;
    std::string strError;
};

Read ReadAll(const QString& strPath, std::uint64_t nMaxPixels = 1 << 20, int nTake = 100) {
    Read r;
    CQtPictureReader reader;
    try {
        reader.ReadPictures(strPath.toStdString(), nMaxPixels, [&](CGreyPicture&& p) {
            r.pictures.push_back(std::move(p));
            return static_cast<int>(r.pictures.size()) < nTake;
        });
    } catch (const CPictureReadError& e) {
        r.strError = e.what();
    }
    return r;
}

// 3 × 2: black, mid-grey, white; red, transparent, half-transparent black.
QImage Sample() {
    QImage image(3, 2, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, QColor(0, 0, 0));
    image.setPixelColor(1, 0, QColor(128, 128, 128));
    image.setPixelColor(2, 0, QColor(255, 255, 255));
    image.setPixelColor(0, 1, QColor(255, 0, 0));
    image.setPixelColor(1, 1, QColor(0, 0, 0, 0));
    image.setPixelColor(2, 1, QColor(0, 0, 0, 128));
    return image;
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
        if (!c.bExact) {
            EXPECT_LT(p.At(0, 0), 20) << c.format;
            EXPECT_GT(p.At(2, 0), 235) << c.format;
            continue;
        }
        EXPECT_EQ(p.At(0, 0), 0) << c.format;
        EXPECT_EQ(p.At(1, 0), 128) << c.format;
        EXPECT_EQ(p.At(2, 0), 255) << c.format;
        EXPECT_EQ(p.At(0, 1), 76) << c.format;
        if (c.bAlpha) {
            EXPECT_EQ(p.At(1, 1), 255);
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
        d.MonoRow(1)[0] = static_cast<BYTE>(0xFF >> (i + 1));
    }
    const std::string strPath = dir.filePath(QStringLiteral("three.gif")).toStdString();
    doc.ExportGif(strPath);
    const Read all = ReadAll(QString::fromStdString(strPath));
    ASSERT_EQ(all.strError, "");
    ASSERT_EQ(all.pictures.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(all.pictures[i].At(x, 1), x <= i ? 0 : 255) << "frame " << i << " x " << x;
    }
    EXPECT_EQ(ReadAll(QString::fromStdString(strPath), 1 << 20, 1).pictures.size(), 1u);
}

TEST(QtPictureReader, RefusalsNameTheFile) {
    QTemporaryDir dir;
    const QString strBig = dir.filePath(QStringLiteral("big.png"));
    ASSERT_TRUE(QImage(64, 64, QImage::Format_RGB32).save(strBig));
    const QString strCut = dir.filePath(QStringLiteral("cut.png"));
    {
        QFile in(strBig), out(strCut);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        out.write(in.read(40));
    }
    const QString strText = dir.filePath(QStringLiteral("notes.png"));
    {
        QFile out(strText);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("not a picture at all\n");
    }
    struct Case {
        QString strPath;
        std::uint64_t nMaxPixels;
        const char* pszWhy;
    };
    const Case cases[] = {
        {strBig, 64 * 64 - 1, "too large"},
        {strCut, 1 << 20, "Cannot read"},
        {strText, 1 << 20, "Cannot read"},
        {dir.filePath(QStringLiteral("missing.png")), 1 << 20, "Cannot read"},
    };
    for (const Case& c : cases) {
        const Read r = ReadAll(c.strPath, c.nMaxPixels);
        EXPECT_TRUE(r.pictures.empty()) << c.strPath.toStdString();
        EXPECT_NE(r.strError.find("\"" + c.strPath.toStdString() + "\""), std::string::npos)
            << r.strError;
        EXPECT_NE(r.strError.find(c.pszWhy), std::string::npos) << r.strError;
    }
    EXPECT_EQ(ReadAll(strBig, 64 * 64).pictures.size(), 1u);
}
