// Pictures of other programs imported as frames: order, times, conversion, and the bounds that
// refuse a whole import.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "document/import/ImageSequence.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "document/import/PictureReader.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using Outcome = CImageImportResult::Outcome;

// Each "file" is a list of flat grey pictures; a file not in the table cannot be read. Pictures
// larger than the bound it is given are refused, as the real readers refuse them.
class CFakeReader : public IPictureReader {
  public:
    struct Picture {
        int w, h, grey;
    };
    std::map<std::string, std::vector<Picture>> files;

    void ReadPictures(const std::string& strPath, std::uint64_t nMaxPixels,
                      const std::function<bool(CGreyPicture&&)>& take) override {
        const auto it = files.find(strPath);
        if (it == files.end())
            throw CPictureReadError("Cannot read \"" + strPath + "\".");
        for (const Picture& p : it->second) {
            if (static_cast<std::uint64_t>(p.w) * p.h > nMaxPixels)
                throw CPictureTooLargeError(strPath, p.w, p.h);
            if (!take(CGreyPicture(p.w, p.h, static_cast<BYTE>(p.grey))))
                return;
        }
    }
};

// Whether the middle pixel (8, 4) of frame i, 16 × 8, is white.
bool White(CKalvettoDoc& doc, int i) {
    return (doc.GetFrameBitmap(i)->GetBits()[4 * 2 + 1] & 0x80) != 0;
}

class ImageSequence : public ::testing::Test {
  protected:
    void SetUp() override {
        m_into.SetFrameSize(CSize(16, 8));
        m_reader.files["a.png"] = {{8, 4, 0}};
        m_reader.files["b.gif"] = {{4, 4, 255}, {4, 4, 0}, {40, 20, 255}};
        m_reader.files["c.png"] = {{32, 16, 200}};
        m_reader.files["empty.gif"] = {};
        m_reader.files["huge.png"] = {{4000, 4000, 0}};
    }
    void TearDown() override { SetMemoryBudget(kDefaultMemoryBudget); }
    CImageImportResult Import(const std::vector<std::string>& files, int nExisting = 0,
                              int nThreads = 1) {
        return ImportImageSequence(
            m_into, nExisting, files, m_settings, m_reader,
            [this](int nDone, int nTotal) {
                m_steps.emplace_back(nDone, nTotal);
                return !m_bCancel;
            },
            nThreads);
    }
    CKalvettoDoc m_into;
    CFakeReader m_reader;
    CImageImportSettings m_settings;
    std::vector<std::pair<int, int>> m_steps;
    bool m_bCancel = false;
};

}  // namespace

TEST_F(ImageSequence, EveryPictureOfEveryFileBecomesAFrameInOrder) {
    m_settings.nFrameTime = 7;
    // The files four times over, read by one worker and by four: the frames keep the files'
    // order whichever worker finished first.
    std::vector<std::string> files;
    for (int n = 0; n < 4; ++n)
        files.insert(files.end(), {"a.png", "b.gif", "c.png"});
    for (int nThreads : {1, 4}) {
        m_into.DeleteContents();
        m_steps.clear();
        const CImageImportResult r = Import(files, 0, nThreads);
        ASSERT_EQ(r.outcome, Outcome::Imported) << r.strMessage;
        ASSERT_EQ(m_into.GetFrameCount(), 20) << nThreads << " workers";
        const bool expected[] = {false, true, false, true, true};
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(White(m_into, i), expected[i % 5]) << "frame " << i << ", " << nThreads;
            EXPECT_EQ(m_into.GetFrameTime(i), 7) << "frame " << i;
            EXPECT_EQ(m_into.GetFrameBitmap(i)->GetWidth(), 16);
        }
        EXPECT_EQ(m_steps.back(), std::make_pair(12, 12));
    }
}

TEST_F(ImageSequence, AnyFailureImportsNothingAndNamesTheFile) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        int nExisting;
        std::uint64_t nBudget;
        const char* pszNamed;  // the file the message must name, or null for a Cancel
        const char* pszWhy = "";
    };
    // Two frames and 200 bytes: 25 pixels to decode beside the second frame.
    const std::uint64_t nSmall = GetAnimationMemoryNeed(2, CSize(16, 8)) + 200;
    const Case cases[] = {
        {"unreadable in the middle",
         {"a.png", "missing.png", "c.png"},
         0,
         kDefaultMemoryBudget,
         "missing.png"},
        {"no picture", {"a.png", "empty.gif"}, 0, kDefaultMemoryBudget, "empty.gif"},
        {"frames over the budget", {"a.png", "b.gif"}, 0, nSmall, "b.gif"},
        // A picture the budget holds alone is refused for the sequence's total, not its size.
        {"sequence over the budget", {"c.png"}, 1000, GetAnimationMemoryNeed(1001, CSize(16, 8)) + 200,
         "c.png", "too large together"},
        {"picture over the budget", {"a.png", "huge.png"}, 0, nSmall, "huge.png",
         "(4000 x 4000 pixels) is too large"},
        {"frame limit", {"a.png", "c.png"}, kMaxFrameCount - 1, kDefaultMemoryBudget, "c.png"},
    };
    for (const Case& c : cases) {
        SetMemoryBudget(c.nBudget);
        const CImageImportResult r = Import(c.files, c.nExisting);
        EXPECT_EQ(r.outcome, Outcome::Refused) << c.name;
        EXPECT_NE(r.strMessage.find(std::string("\"") + c.pszNamed + "\""), std::string::npos)
            << c.name << ": " << r.strMessage;
        EXPECT_NE(r.strMessage.find(c.pszWhy), std::string::npos) << c.name << ": " << r.strMessage;
        EXPECT_EQ(m_into.GetFrameCount(), 0) << c.name;
    }
}

TEST_F(ImageSequence, CancelImportsNothing) {
    m_bCancel = true;
    EXPECT_EQ(Import({"a.png", "b.gif"}).outcome, Outcome::Cancelled);
    EXPECT_EQ(m_into.GetFrameCount(), 0);
}

TEST(NumberedSeriesTest, CountsUpFromTheFirstFileWhileTheFilesExist) {
    const testsupport::ScratchFolder dir;
    for (const char* name :
         {"frame0001.png", "frame0002.png", "frame0003.png", "frame0005.png", "shot9.png",
          "shot10.png", "shot11.jpg", "v2_07-x.png", "v2_08-x.png", "plain.png"}) {
        std::ofstream(dir / name) << "x";
    }
    struct Case {
        const char* first;
        std::vector<const char*> series;
    };
    const Case cases[] = {
        {"frame0001.png", {"frame0001.png", "frame0002.png", "frame0003.png"}},
        {"frame0003.png", {"frame0003.png"}},
        {"shot9.png", {"shot9.png", "shot10.png"}},       // wider numbers, same extension only
        {"v2_07-x.png", {"v2_07-x.png", "v2_08-x.png"}},  // the last run of digits counts
        {"plain.png", {"plain.png"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const char* name : c.series)
            expected.push_back((dir / name).string());
        EXPECT_EQ(NumberedSeries((dir / c.first).string()), expected) << c.first;
    }
}
