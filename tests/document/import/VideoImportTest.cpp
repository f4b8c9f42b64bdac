// The video import over clips made here by the ffmpeg program: frame counts and times, the
// frames against the same decoded pictures converted as pictures are, a stretch, a frame rate
// and a step, the steady choice over a still picture with noise, and hostile files.

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>

#include "document/export/ExportTestSupport.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "document/import/VideoImport.h"

namespace {

using namespace exporttest;

const std::string kFfmpeg = reftools::FindOnPath("ffmpeg");

class VideoImport : public ScratchFolder {
  protected:
    // A clip of lavfi source, made losslessly so that only the picture's content matters.
    std::string MakeClip(const std::string& strName, const std::string& strSource) {
        const std::string path = Path(strName);
        EXPECT_EQ(RunCommand(kFfmpeg + " -v error -y -f lavfi -i \"" + strSource +
                             "\" -c:v ffv1 -pix_fmt yuv420p '" + path + "'"),
                  0)
            << strSource;
        return path;
    }
    // The pictures as the ffmpeg program decodes them, grey, at their own size.
    std::vector<CGreyPicture> DecodeWithFfmpeg(const std::string& path, int w, int h) {
        std::string raw;
        EXPECT_EQ(RunCommand(kFfmpeg + " -v error -i '" + path + "' -f rawvideo -pix_fmt gray -",
                             &raw),
                  0);
        std::vector<CGreyPicture> pictures;
        const std::size_t n = static_cast<std::size_t>(w) * h;
        for (std::size_t at = 0; at + n <= raw.size(); at += n) {
            CGreyPicture g(w, h);
            std::copy_n(raw.data() + at, n, g.pixels.data());
            pictures.push_back(std::move(g));
        }
        return pictures;
    }
    CImageImportResult Import(CKalvettoDoc& into, const std::string& path,
                              const CVideoImportSettings& settings, CSize size) {
        into.SetFrameSize(size);
        CVideoReader reader(path, std::uint64_t{1} << 26);
        return ImportVideo(into, 0, reader, settings, [](int, int) { return true; });
    }
};

// A black square moving 2 pixels a frame over white: 2 s at 10 frames a second.
constexpr const char* kMovingSquare =
    "color=c=white:s=64x48:r=10:d=2[bg];color=c=black:s=16x16:r=10:d=2[sq];"
    "[bg][sq]overlay=x='2*n':y=12";

std::vector<BYTE> Bits(const CKalvettoDoc& doc, int i) {
    const CBitmap& bm = doc.GetFrames().at(static_cast<std::size_t>(i))->m_bitmap;
    return {bm.GetBits(), bm.GetBits() + bm.GetByteSize()};
}

std::vector<int> Times(const CKalvettoDoc& doc) {
    std::vector<int> times;
    for (int i = 0; i < doc.GetFrameCount(); ++i)
        times.push_back(doc.GetFrameTime(i));
    return times;
}

TEST_F(VideoImport, EveryMethodGivesTheFramesOfTheDecodedPicturesAtTheirTimes) {
    REQUIRE_REFERENCE(!kFfmpeg.empty(), "ffmpeg");
    const std::string clip = MakeClip("square.mkv", kMovingSquare);
    const std::vector<CGreyPicture> pictures = DecodeWithFfmpeg(clip, 64, 48);
    ASSERT_EQ(pictures.size(), 20u);
    // At the clip's size and at another, where the pictures are placed as pictures are.
    for (CSize size : {CSize(64, 48), CSize(40, 40)}) {
        for (DitherMethod method : {DitherMethod::Threshold, DitherMethod::Ordered,
                                    DitherMethod::FloydSteinberg, DitherMethod::Atkinson}) {
            CVideoImportSettings settings;
            settings.conversion.method = method;
            settings.conversion.placement = Placement::Fill;
            CKalvettoDoc doc;
            const CImageImportResult r = Import(doc, clip, settings, size);
            ASSERT_EQ(r.outcome, CImageImportResult::Outcome::Imported) << r.strMessage;
            ASSERT_EQ(doc.GetFrameCount(), 20) << static_cast<int>(method);
            EXPECT_EQ(Times(doc), std::vector<int>(20, 10));
            for (int i : {0, 7, 19}) {
                EXPECT_EQ(Bits(doc, i), ConvertPicture(pictures[static_cast<std::size_t>(i)], size,
                                                       settings.conversion))
                    << "method " << static_cast<int>(method) << ", frame " << i << ", "
                    << size.cx << " x " << size.cy;
            }
        }
    }
}

TEST_F(VideoImport, AStretchAFrameRateAndAStepKeepTheStretchsLength) {
    REQUIRE_REFERENCE(!kFfmpeg.empty(), "ffmpeg");
    const std::string clip = MakeClip("square.mkv", kMovingSquare);
    const std::vector<CGreyPicture> pictures = DecodeWithFfmpeg(clip, 64, 48);
    ASSERT_EQ(pictures.size(), 20u);
    struct Case {
        double dStart, dEnd, dRate;
        int nStep;
        std::vector<int> pictures;  // shown by the frames, in order
        std::vector<int> times;
    };
    const Case cases[] = {
        {0.5, 1.5, 0, 1, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, std::vector<int>(10, 10)},
        {0, 0, 4, 1, {0, 2, 5, 7, 10, 12, 15, 17}, std::vector<int>(8, 25)},
        {0, 0, 0, 3, {0, 3, 6, 9, 12, 15, 18}, {30, 30, 30, 30, 30, 30, 20}},
        // Three frames a second: a third of a second is 33 or 34 hundredths, 200 in all.
        {0, 0, 3, 1, {0, 3, 6, 10, 13, 16}, {33, 34, 33, 33, 34, 33}},
        {1.25, 0, 0, 1, {12, 13, 14, 15, 16, 17, 18, 19}, {5, 10, 10, 10, 10, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        CVideoImportSettings settings;
        settings.dStart = c.dStart;
        settings.dEnd = c.dEnd;
        settings.dFrameRate = c.dRate;
        settings.nStep = c.nStep;
        const std::string what = std::to_string(c.dStart) + " to " + std::to_string(c.dEnd) +
                                 ", rate " + std::to_string(c.dRate) + ", step " +
                                 std::to_string(c.nStep);
        CKalvettoDoc doc;
        const CImageImportResult r = Import(doc, clip, settings, CSize(64, 48));
        ASSERT_EQ(r.outcome, CImageImportResult::Outcome::Imported) << r.strMessage << what;
        EXPECT_EQ(Times(doc), c.times) << what;
        ASSERT_EQ(doc.GetFrameCount(), static_cast<int>(c.pictures.size())) << what;
        for (std::size_t i = 0; i < c.pictures.size(); ++i) {
            EXPECT_EQ(Bits(doc, static_cast<int>(i)),
                      ConvertPicture(pictures[static_cast<std::size_t>(c.pictures[i])],
                                     CSize(64, 48), settings.conversion))
                << what << ", frame " << i;
        }
    }
}

TEST(VideoFrameTimes, RoundedBoundariesAddUpToTheWhole) {
    std::vector<double> starts;
    for (int k = 0; k < 30; ++k)
        starts.push_back(k / 30.0);
    const std::vector<int> times = VideoFrameTimes(starts, 1.0);
    EXPECT_EQ(std::accumulate(times.begin(), times.end(), 0), 100);
    for (int t : times)
        EXPECT_TRUE(t == 3 || t == 4) << t;
    // 120 pictures a second: some show for no hundredth at all.
    starts.clear();
    for (int k = 0; k < 12; ++k)
        starts.push_back(k / 120.0);
    const std::vector<int> fast = VideoFrameTimes(starts, 0.1);
    EXPECT_EQ(std::accumulate(fast.begin(), fast.end(), 0), 10);
    EXPECT_NE(std::find(fast.begin(), fast.end(), 0), fast.end());
}

// A still grey ramp with fresh noise in every picture: error diffusion changes pixels all over
// from frame to frame; steady keeps those whose grey hardly moved.
TEST_F(VideoImport, SteadyChangesFewerPixelsBetweenStillFrames) {
    REQUIRE_REFERENCE(!kFfmpeg.empty(), "ffmpeg");
    const std::string clip = MakeClip(
        "still.mkv", "color=c=gray:s=64x48:r=10:d=1,geq=lum='X*4':cb=128:cr=128,"
                     "noise=alls=6:allf=t");
    const auto changed = [&](DitherMethod method, int nSteady) {
        CVideoImportSettings settings;
        settings.conversion.method = method;
        settings.nSteady = nSteady;
        CKalvettoDoc doc;
        EXPECT_EQ(Import(doc, clip, settings, CSize(64, 48)).outcome,
                  CImageImportResult::Outcome::Imported);
        long n = 0;
        for (int i = 1; i < doc.GetFrameCount(); ++i) {
            const std::vector<BYTE> a = Bits(doc, i - 1), b = Bits(doc, i);
            for (std::size_t k = 0; k < a.size(); ++k)
                n += std::popcount(static_cast<unsigned>(a[k] ^ b[k]));
        }
        return n;
    };
    for (DitherMethod method : {DitherMethod::FloydSteinberg, DitherMethod::Atkinson}) {
        const long nPlain = changed(method, 0), nSteady = changed(method, 24);
        EXPECT_GT(nPlain, 500) << "the noise must make plain diffusion flicker";
        EXPECT_LT(nSteady * 10, nPlain) << static_cast<int>(method);
    }
}

// Bad files are refused with a sentence that names the file; nothing comes in.
TEST_F(VideoImport, HostileFilesAreRefusedWithClearErrors) {
    REQUIRE_REFERENCE(!kFfmpeg.empty(), "ffmpeg");
    const std::string clip = MakeClip("square.mkv", kMovingSquare);
    std::ifstream in(clip, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    struct Case {
        std::string strName, bytes, strWhy;
    };
    const std::string frame(64 * 48 * 3 / 2, '\x80');
    const Case cases[] = {
        {"empty.mkv", "", "not a video"},
        {"text.mkv", "This is not a video at all, only some words.\n", "not a video"},
        {"cut.mkv", whole.substr(0, 60), "\"" + Path("cut.mkv") + "\""},
        {"zero.y4m", "YUV4MPEG2 W0 H0 F10:1 Ip A1:1 C420jpeg\nFRAME\n", "\""},
        {"huge.y4m", "YUV4MPEG2 W10000 H10000 F10:1 Ip A1:1 C420jpeg\nFRAME\n" + frame,
         "too large"},
    };
    for (const Case& c : cases) {
        std::ofstream(Path(c.strName), std::ios::binary) << c.bytes;
        CKalvettoDoc doc;
        doc.SetFrameSize(CSize(64, 48));
        try {
            CVideoReader reader(Path(c.strName), std::uint64_t{1} << 26);
            const CImageImportResult r =
                ImportVideo(doc, 0, reader, {}, [](int, int) { return true; });
            EXPECT_EQ(r.outcome, CImageImportResult::Outcome::Refused) << c.strName;
            EXPECT_NE(r.strMessage.find(c.strWhy), std::string::npos) << r.strMessage;
        } catch (const CPictureReadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.strWhy), std::string::npos) << c.strName << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(Path(c.strName)), std::string::npos) << e.what();
        }
        EXPECT_EQ(doc.GetFrameCount(), 0) << c.strName;
    }
    // A pipe is refused before anything waits on it.
    ASSERT_EQ(::mkfifo(Path("pipe.mkv").c_str(), 0600), 0);
    EXPECT_THROW(CVideoReader(Path("pipe.mkv"), 1u << 26), CPictureReadError);
}

// Three hours at 30 frames a second are refused with their frame count before a picture is
// decoded, and so is a stretch the memory budget cannot hold.
TEST_F(VideoImport, TooManyFramesAreRefusedBeforeDecoding) {
    REQUIRE_REFERENCE(!kFfmpeg.empty(), "ffmpeg");
    // Six pictures of half an hour each.
    const std::string clip = MakeClip("long.mkv", "color=c=white:s=16x16:r=1/1800:d=10800");
    CVideoImportSettings settings;
    settings.dFrameRate = 30;
    CKalvettoDoc doc;
    CVideoReader reader(clip, 1u << 26);
    EXPECT_NEAR(reader.GetInfo().dDuration, 10800, 1);
    int nCalls = 0;
    doc.SetFrameSize(CSize(16, 16));
    const CImageImportResult r = ImportVideo(doc, 0, reader, settings, [&](int, int) {
        ++nCalls;
        return true;
    });
    EXPECT_EQ(r.outcome, CImageImportResult::Outcome::Refused);
    EXPECT_NE(r.strMessage.find("324000 frames"), std::string::npos) << r.strMessage;
    EXPECT_EQ(nCalls, 0);

    const std::uint64_t nBudget = GetMemoryBudget();
    SetMemoryBudget(std::uint64_t{1} << 20);
    settings.dFrameRate = 0.02;  // 216 frames of 16 x 16 fit; of 1024 x 1024 they do not
    doc.SetFrameSize(CSize(1024, 1024));
    const CImageImportResult big = ImportVideo(doc, 0, reader, settings, [&](int, int) {
        ++nCalls;
        return true;
    });
    SetMemoryBudget(nBudget);
    EXPECT_EQ(big.outcome, CImageImportResult::Outcome::Refused);
    EXPECT_EQ(nCalls, 0);
    EXPECT_EQ(doc.GetFrameCount(), 0);
}

}  // namespace
