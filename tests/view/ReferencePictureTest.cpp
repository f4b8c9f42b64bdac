// The picture to trace under the canvas: which picture a frame shows, how strongly, how it lies
// under the canvas, what is read and when, and what is told when it cannot be.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ViewFakes.h"
#include "document/export/ExportTestSupport.h"
#include "document/MemoryBudget.h"
#include "document/import/PictureReader.h"
#include "view/CanvasBlit.h"
#include "view/ReferencePicture.h"

namespace fs = std::filesystem;

namespace {

// --- Which picture of a series a frame shows ---------------------------------------------

struct IndexCase {
    int nFrame;
    int nPictures;
    std::optional<int> expected;
};

TEST(ReferencePictureIndex, FrameIShowsPictureIAndNothingPastTheSeries) {
    const IndexCase cases[] = {
        {0, 3, 0}, {2, 3, 2},  {3, 3, std::nullopt}, {40, 3, std::nullopt},
        {0, 1, 0}, {1, 1, std::nullopt}, {0, 0, std::nullopt}, {-1, 3, std::nullopt},
    };
    for (const IndexCase& c : cases) {
        EXPECT_EQ(ReferencePictureIndex(c.nFrame, c.nPictures), c.expected)
            << "frame " << c.nFrame << " of " << c.nPictures;
    }
}

// --- Opacity: the picture's greys toward white ------------------------------------------

TEST(ReferenceLevel, MixesTowardWhiteByTheOpacityRounded) {
    // The rule written another way: white plus the opacity's share of the picture's darkness.
    const auto rule = [](int g, int a) {
        return static_cast<int>(255 - std::floor((255 - g) * a / 100.0 + 0.5));
    };
    for (int a : {0, 1, 33, 50, 99, 100}) {
        for (int g = 0; g < 256; ++g) {
            ASSERT_EQ(ReferenceLevel(static_cast<BYTE>(g), a), rule(g, a))
                << "grey " << g << " at " << a << " %";
        }
    }
    EXPECT_EQ(ReferenceLevel(0, 50), 127);  // 127.5 of darkness rounds up
    EXPECT_EQ(ReferenceLevel(0, 150), 0);   // out of range is held to 100 %
    EXPECT_EQ(ReferenceLevel(0, -5), 255);
}

// --- Under the canvas: the working image times the grey ----------------------------------

TEST(MultiplyGrey, EachChannelTimesTheGreyRoundedWithinTheRectangle) {
    BitmapData work;
    work.width = 9;
    work.height = 2;
    work.bitsPixel = 32;
    const std::uint32_t pixels[9] = {0x00FFFFFF, 0x00000000, 0x00CDCD9A, 0x009ACDCD, 0x00808080,
                                     0x00FF0001, 0x00FFFFFF, 0x00123456, 0x00FFFFFF};
    const BYTE greys[9] = {128, 10, 128, 200, 255, 127, 0, 77, 255};
    work.colour.assign(pixels, pixels + 9);
    work.colour.insert(work.colour.end(), pixels, pixels + 9);
    CGreyPicture grey(9, 2);
    for (int x = 0; x < 9; ++x)
        grey.Row(0)[x] = grey.Row(1)[x] = greys[x];
    // The second row is left out: the rectangle holds the first only, and not its last pixel.
    MultiplyGrey(work, grey, CRect(0, 0, 8, 1));
    const auto rule = [](std::uint32_t c, std::uint32_t g) {
        return static_cast<std::uint32_t>(std::floor(c * g / 255.0 + 0.5));
    };
    for (int x = 0; x < 9; ++x) {
        const std::uint32_t p = pixels[x];
        const std::uint32_t g = greys[x];
        const std::uint32_t expected = x == 8 ? p
                                              : (rule((p >> 16) & 0xFF, g) << 16) |
                                                    (rule((p >> 8) & 0xFF, g) << 8) |
                                                    rule(p & 0xFF, g);
        EXPECT_EQ(work.ColourRow(0)[x], expected) << "pixel " << x;
        EXPECT_EQ(work.ColourRow(1)[x], p) << "row 1 stays, pixel " << x;
    }
}

// --- The reference: what is read, held and told ------------------------------------------

// Pictures by path; a path it does not know cannot be read.
class FakeReader : public IPictureReader {
  public:
    void ReadPictures(const std::string& strPath, std::uint64_t nMaxPixels,
                      const std::function<bool(CGreyPicture&&)>& take) override {
        reads.push_back(fs::path(strPath).filename().string());
        limits.push_back(nMaxPixels);
        const auto it = pictures.find(fs::path(strPath).filename().string());
        if (it == pictures.end())
            throw CPictureReadError("Cannot read the picture \"" + strPath + "\".");
        CGreyPicture copy = it->second;
        take(std::move(copy));
    }
    std::map<std::string, CGreyPicture> pictures;
    std::vector<std::string> reads;
    std::vector<std::uint64_t> limits;
};

class ReferencePictureTest : public exporttest::ScratchFolder {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        reference.SetFailureHandler([this](const std::string& s) { told.push_back(s); });
    }

    // A file on disk (its bytes are the fake reader's business) and its picture: one grey.
    std::string Add(const std::string& name, int w, int h, BYTE nGrey) {
        std::ofstream(m_dir / name) << "x";
        reader.pictures[name] = CGreyPicture(w, h, nGrey);
        return (m_dir / name).string();
    }
    CReferenceOptions Options(const std::string& strPath, bool bSeries = false) {
        CReferenceOptions o;
        o.strPath = strPath;
        o.bSeries = bSeries;
        o.nOpacity = 100;
        return o;
    }

    FakeReader reader;
    CReferencePicture reference{reader};
    std::vector<std::string> told;
};

TEST_F(ReferencePictureTest, ASeriesShowsPictureIUnderFrameIReadOnceWhileHeld) {
    const std::string first = Add("walk08.png", 4, 4, 10);
    Add("walk09.png", 4, 4, 20);
    Add("walk10.png", 4, 4, 30);
    Add("walk12.png", 4, 4, 40);  // after a gap: not in the series
    reference.SetOptions(Options(first, true));
    ASSERT_EQ(reference.GetFiles().size(), 3u);
    const CSize size(4, 4);
    for (int nFrame : {1, 1, 2, 0}) {
        const CGreyPicture* p = reference.ForFrame(nFrame, size, 5);
        ASSERT_NE(p, nullptr) << "frame " << nFrame;
        EXPECT_EQ(p->At(0, 0), 10 * (nFrame + 1)) << "frame " << nFrame;
    }
    EXPECT_EQ(reader.reads, (std::vector<std::string>{"walk09.png", "walk10.png", "walk08.png"}));
    EXPECT_EQ(reference.ForFrame(3, size, 5), nullptr);
    EXPECT_TRUE(told.empty());
    // Decoded within the budget's share beside the frames held and one frame more.
    EXPECT_EQ(reader.limits.front(), GetDecodePixelLimit(6, size, 1));
}

TEST_F(ReferencePictureTest, OnePictureLiesUnderEveryFrame) {
    const std::string path = Add("sketch3.png", 2, 2, 0);
    Add("sketch4.png", 2, 2, 200);  // a neighbour by number, not asked for
    reference.SetOptions(Options(path));
    for (int nFrame : {0, 1, 7})
        ASSERT_NE(reference.ForFrame(nFrame, CSize(2, 2), 8), nullptr);
    EXPECT_EQ(reader.reads, (std::vector<std::string>{"sketch3.png"}));
}

TEST_F(ReferencePictureTest, PlacedAsTheImportPlacesThenLightenedByTheOpacity) {
    // An odd-sized picture with a dark left half, into a frame of another shape.
    const std::string path = Add("shape.png", 6, 5, 255);
    CGreyPicture& picture = reader.pictures["shape.png"];
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 3; ++x)
            picture.Row(y)[x] = 0;
    }
    for (Placement placement : {Placement::Fit, Placement::Fill, Placement::Stretch}) {
        CReferenceOptions o = Options(path);
        o.placement = placement;
        o.nOpacity = 40;
        reference.SetOptions(o);
        const CGreyPicture* p = reference.ForFrame(0, CSize(8, 4), 1);
        ASSERT_NE(p, nullptr);
        CGreyPicture expected = PlacePicture(picture, CSize(8, 4), placement);
        ASSERT_EQ(p->nWidth, 8);
        ASSERT_EQ(p->nHeight, 4);
        for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
            ASSERT_EQ(p->pixels[i], ReferenceLevel(expected.pixels[i], 40))
                << "placement " << static_cast<int>(placement) << ", pixel " << i;
        }
    }
}

TEST_F(ReferencePictureTest, AnotherOpacityOfTheSamePictureReadsNothingAgain) {
    CReferenceOptions o = Options(Add("a.png", 2, 2, 0));
    reference.SetOptions(o);
    ASSERT_EQ(reference.ForFrame(0, CSize(2, 2), 1)->At(0, 0), 0);
    for (int nOpacity : {40, 0, 100}) {
        o.nOpacity = nOpacity;
        reference.SetOptions(o);
        ASSERT_EQ(reference.ForFrame(0, CSize(2, 2), 1)->At(0, 0), ReferenceLevel(0, nOpacity));
    }
    EXPECT_EQ(reader.reads.size(), 1u);
    o.placement = Placement::Stretch;  // another placement is another picture
    reference.SetOptions(o);
    reference.ForFrame(0, CSize(2, 2), 1);
    EXPECT_EQ(reader.reads.size(), 2u);
}

TEST_F(ReferencePictureTest, HiddenShowsNothingAndKeepsThePicture) {
    reference.SetOptions(Options(Add("a.png", 2, 2, 0)));
    ASSERT_NE(reference.ForFrame(0, CSize(2, 2), 1), nullptr);
    reference.SetShown(false);
    EXPECT_EQ(reference.ForFrame(0, CSize(2, 2), 1), nullptr);
    reference.SetShown(true);
    EXPECT_NE(reference.ForFrame(0, CSize(2, 2), 1), nullptr);
    EXPECT_EQ(reader.reads.size(), 1u);
}

TEST_F(ReferencePictureTest, AMissingPictureIsToldOnceAndLeavesNoReference) {
    reference.SetOptions(Options((m_dir / "gone.png").string()));
    EXPECT_FALSE(reference.GetOptions().has_value());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reference.ForFrame(i, CSize(4, 4), 1), nullptr);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("gone.png\" is missing"), std::string::npos) << told[0];
    EXPECT_TRUE(reader.reads.empty());
}

TEST_F(ReferencePictureTest, AnUnreadablePictureIsToldOnceHoweverOftenTheCanvasAsks) {
    // A series whose pictures cannot be read, gone through frame by frame and back.
    std::ofstream(m_dir / "broken1.png") << "not a picture";
    std::ofstream(m_dir / "broken2.png") << "not one either";
    const std::string first = (m_dir / "broken1.png").string();
    reference.SetOptions(Options(first, true));
    for (int nFrame : {0, 0, 1, 1, 0})
        EXPECT_EQ(reference.ForFrame(nFrame, CSize(4, 4), 1), nullptr);
    EXPECT_EQ(reader.reads,
              (std::vector<std::string>{"broken1.png", "broken2.png", "broken1.png"}));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("broken1.png\"."), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("not shown"), std::string::npos) << told[0];
    // Set again, it may be told again.
    reference.SetOptions(Options(first));
    reference.ForFrame(0, CSize(4, 4), 1);
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(ReferencePictureTest, ANamedPipeIsRefusedBeforeAnythingOpensIt) {
    const fs::path pipe = m_dir / "pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    reference.SetOptions(Options(pipe.string()));
    EXPECT_FALSE(reference.GetOptions().has_value());
    EXPECT_EQ(reference.ForFrame(0, CSize(4, 4), 1), nullptr);
    EXPECT_TRUE(reader.reads.empty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("named pipe"), std::string::npos) << told[0];
}

// --- In the canvas: under the frame, never in it -----------------------------------------

TEST_F(ReferencePictureTest, TheCanvasShowsItUnderTheFrameAndTheFrameNeverHoldsIt) {
    ViewFixture f(2, CSize(16, 8));
    const std::string first = Add("take1.png", 16, 8, 100);
    Add("take2.png", 16, 8, 200);
    reference.SetOptions(Options(first, true));
    f.view->SetReferencePicture(&reference);
    f.Dot(0, 3, 2);
    f.view->m_bOverlayPrev = f.view->m_bOverlayNext = false;
    f.view->RenderOverlays();
    f.view->OnReferenceChanged();
    EXPECT_EQ(f.WorkPixel(0, 0), RGB(100, 100, 100));  // white paper takes the grey
    EXPECT_EQ(f.WorkPixel(3, 2), kBlack);              // the line stays black
    EXPECT_EQ(f.FramePixel(0, 0, 0), kWhite);
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_FALSE(f.view->m_bCanUndo);
    // The next frame shows the next picture of the series.
    f.view->m_nCurFrame = 1;
    f.view->ComposeImage();
    EXPECT_EQ(f.WorkPixel(0, 0), RGB(200, 200, 200));
    // Hidden, the canvas is as without it.
    reference.SetShown(false);
    f.view->OnReferenceChanged();
    EXPECT_EQ(f.WorkPixel(0, 0), kWhite);
    f.view->SetReferencePicture(nullptr);
}

}  // namespace
