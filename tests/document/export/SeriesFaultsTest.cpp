// Picture series under faults: a pipe among the targets, a file size limit, a full disk. Each
// leaves the earlier series byte for byte, no temporary file and no journal, and names the
// file that failed. Each case runs in a child process (its own limits and mounts).

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <random>

#include "document/export/BmpSeries.h"
#include "document/export/ExportTestSupport.h"
#include "document/export/PngSeries.h"
#include "document/gif/GifTestSupport.h"
#include "document/io/ArchiveFile.h"

namespace {

using namespace exporttest;

constexpr int kSkipped = 77;

struct SeriesKind {
    const char* pszName;
    const char* pszExt;
    std::unique_ptr<CAtomicFileSeries> (*prepare)(const CKalvettoDoc&, const std::string&,
                                                  const ExportProgress&, int, BackdropUse);
};

const SeriesKind kKinds[] = {
    {"Bmp", ".bmp", PrepareBmpSeries},
    {"Png", ".png",
     [](const CKalvettoDoc& doc, const std::string& strPath, const ExportProgress& progress,
        int nThreads, BackdropUse backdrop) {
         return PreparePngSeries(doc, strPath, progress, nThreads, backdrop);
     }},
    // The smallest PNG writes its own chunks: the same faults must surface from them.
    {"PngBest", ".png",
     [](const CKalvettoDoc& doc, const std::string& strPath, const ExportProgress& progress,
        int nThreads, BackdropUse backdrop) {
         return PreparePngSeries(doc, strPath, progress, nThreads, backdrop,
                                 PngCompression::Best);
     }},
};

struct Fault {
    const char* pszName;
    // Sets the fault up in the child, in the folder of the old series; false to skip.
    std::function<bool(const fs::path& dir, const std::string& ext)> arrange;
    int nFailingFile;  // the file the failure names
};

// The first two frames white (small PNGs), the rest noise (larger ones).
void MakeFrames(CKalvettoDoc& doc) {
    giftest::MakeDoc(doc, 32, 32, 5);
    std::mt19937 rng(7);
    for (int f = 2; f < 5; ++f) {
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x)
                giftest::SetPixel(doc, f, x, y, static_cast<int>(rng() & 1));
        }
    }
}

std::string Member(int n, const std::string& ext) {
    return "walk000" + std::to_string(n) + ext;
}

const Fault kFaults[] = {
    {"PipeAmongTheTargets",
     [](const fs::path& dir, const std::string& ext) {
         fs::remove(dir / Member(3, ext));
         return ::mkfifo((dir / Member(3, ext)).c_str(), 0600) == 0;
     },
     3},
    {"FileSizeLimit",
     [](const fs::path&, const std::string& ext) {
         // Past every white PNG, short of the noise; every BMP of 32 × 32 is past it.
         const rlimit limit{150, 150};
         ::signal(SIGXFSZ, SIG_IGN);
         return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 && !ext.empty();
     },
     -1},
    {"FullDisk",
     [](const fs::path& dir, const std::string&) {
         // A file system of eight pages: the five old files and three more.
         if (::unshare(CLONE_NEWNS) != 0 ||
             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=32k") != 0)
             return false;
         return true;
     },
     -1},
};

void PrintTo(const SeriesKind& kind, std::ostream* os) {
    *os << kind.pszName;
}
void PrintTo(const Fault& fault, std::ostream* os) {
    *os << fault.pszName;
}

class SeriesFaults
    : public ScratchFolder,
      public testing::WithParamInterface<std::tuple<SeriesKind, Fault>> {};

TEST_P(SeriesFaults, LeaveTheEarlierSeriesAsItWas) {
    const auto& [kind, fault] = GetParam();
    const std::string ext = kind.pszExt;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!fault.arrange(m_dir, ext))
            ::_exit(kSkipped);
        for (int n = 0; n < 5; ++n) {
            if (!fs::exists(m_dir / Member(n, ext)))
                std::ofstream(m_dir / Member(n, ext)) << "old " << n;
        }
        const std::vector<std::string> before = NamesIn(m_dir);
        CKalvettoDoc doc;
        MakeFrames(doc);
        bool bOk = false;
        try {
            kind.prepare(doc, Path("walk" + ext), {}, 4, BackdropUse::Include)->Commit();
            std::fprintf(stderr, "no failure\n");
        } catch (const CFileException& e) {
            const std::string strNamed =
                fault.nFailingFile < 0 ? "walk000" : Member(fault.nFailingFile, ext);
            bOk = std::string(e.what()).find(strNamed) != std::string::npos;
            if (!bOk)
                std::fprintf(stderr, "the failure names the wrong file: %s\n", e.what());
        }
        bOk = bOk && NamesIn(m_dir) == before;
        for (int n = 0; n < 5; ++n) {
            if (fs::is_fifo(m_dir / Member(n, ext)))
                continue;
            const std::vector<BYTE> bytes = ReadAll(Path(Member(n, ext)));
            if (std::string(bytes.begin(), bytes.end()) != "old " + std::to_string(n))
                bOk = false;
        }
        ::_exit(bOk ? 0 : 1);
    }
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    ASSERT_TRUE(WIFEXITED(nStatus));
    if (WEXITSTATUS(nStatus) == kSkipped)
        GTEST_SKIP() << "this fault cannot be arranged here (a mount needs root)";
    EXPECT_EQ(WEXITSTATUS(nStatus), 0) << "an old file changed, or a file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SeriesFaults, testing::Combine(testing::ValuesIn(kKinds), testing::ValuesIn(kFaults)),
    [](const testing::TestParamInfo<std::tuple<SeriesKind, Fault>>& info) {
        return std::string(std::get<0>(info.param).pszName) + "_" +
               std::get<1>(info.param).pszName;
    });

}  // namespace
