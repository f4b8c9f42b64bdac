// Saving and opening under attack, through the core and through kalvetto-cli alike: a file size
// limit, a symbolic link, a pipe, a folder or a device where a file should be, and the
// temporary files of killed saves. Each case runs in a child process (its own limits and
// signals) with a watchdog, so that a hang fails the case instead of the suite.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "document/io/ArchiveFile.h"
#include "document/KalvettoDoc.h"
#include "document/OpenDocument.h"
#include "document/io/StaleTemporaries.h"
#include "support/DeadPid.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::NamesIn;

enum class Via { Core, Cli };
enum class Op { Save, Open };  // Save: convert in.klv to the target; Open: read the target

struct Outcome {
    bool bRan = false;  // the child ended by itself (no signal, no watchdog)
    int nExit = -1;
    std::string strMessage;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& str) {
    std::ofstream(path, std::ios::binary) << str;
}

std::string Temporary(const std::string& strTarget, long nPid) {
    std::string str = TemporaryNameTemplate(strTarget, nPid);
    return str.replace(str.find("XXXXXX"), 6, "AbC123");
}

struct SaveFaultCase {
    const char* name;
    Op op;
    // Makes the files; returns the target (Save) or the file to open (Open).
    std::function<fs::path(const fs::path& dir)> prepare;
    rlim_t nFileSizeLimit;  // 0: none
    bool bSucceeds;
    const char* pszMessagePart;  // in the message of a failure
    std::function<void(const fs::path& dir)> check;
};

void PrintTo(const SaveFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveFaults : public testing::TestWithParam<std::tuple<SaveFaultCase, Via>> {
  protected:
    void SetUp() override {
        // The input of every save: 64 × 64, two frames, 1056 bytes.
        CKalvettoDoc doc;
        doc.SetFrameSize(CSize(64, 64));
        doc.AddFrame();
        doc.AddFrame();
        SaveDocumentFile(doc, (m_dir / "in.klv").string());
    }

    Outcome Run(Via via, Op op, const fs::path& target, rlim_t nLimit) const;

    testsupport::ScratchFolder m_dir;
};

Outcome SaveFaults::Run(Via via, Op op, const fs::path& target, rlim_t nLimit) const {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(20);  // a watchdog against a hang, not a measure of speed
        if (nLimit != 0) {
            const rlimit lim{nLimit, nLimit};
            ::setrlimit(RLIMIT_FSIZE, &lim);
        }
        const std::string strIn = (m_dir / "in.klv").string();
        if (via == Via::Cli) {
            // The default action of SIGXFSZ ends a process: the binary must ignore it itself.
            ::signal(SIGXFSZ, SIG_DFL);
            ::dup2(fds[1], 2);
            ::dup2(::open("/dev/null", O_WRONLY), 1);
            const std::string strTarget = target.string();
            if (op == Op::Save)
                ::execl(KALVETTO_CLI, KALVETTO_CLI, "convert", strIn.c_str(), strTarget.c_str(),
                        nullptr);
            else
                ::execl(KALVETTO_CLI, KALVETTO_CLI, "info", strTarget.c_str(), nullptr);
            ::_exit(127);
        }
        // As the editor's main() does.
        ::signal(SIGXFSZ, SIG_IGN);
        try {
            CKalvettoDoc doc;
            if (op == Op::Save) {
                OpenDocumentFile(doc, strIn);
                doc.SetModifiedFlag(true);
                try {
                    SaveDocumentFile(doc, target.string());
                } catch (...) {
                    // A failed save leaves the animation modified and its path as it was.
                    if (!doc.IsModified() || doc.GetPathName() != strIn)
                        ::_exit(4);
                    throw;
                }
            } else {
                OpenDocumentFile(doc, target.string());
            }
        } catch (const std::exception& e) {
            const std::string str = e.what();
            [[maybe_unused]] const auto n = ::write(fds[1], str.data(), str.size());
            ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    Outcome out;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        out.strMessage.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    out.bRan = WIFEXITED(nStatus);
    out.nExit = out.bRan ? WEXITSTATUS(nStatus) : -1;
    return out;
}

const SaveFaultCase kCases[] = {
    {"FileSizeLimit", Op::Save,
     [](const fs::path& dir) {
         WriteText(dir / "out.klv", std::string(3000, 'p'));
         return dir / "out.klv";
     },
     700, false, "File too large",
     [](const fs::path& dir) {
         EXPECT_EQ(ReadText(dir / "out.klv"), std::string(3000, 'p'));
         EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"in.klv", "out.klv"}));
     }},
    {"SymbolicLink", Op::Save,
     [](const fs::path& dir) {
         fs::create_directory(dir / "real");
         WriteText(dir / "real" / "anim.klv", "old");
         fs::create_symlink("real/anim.klv", dir / "link.klv");
         return dir / "link.klv";
     },
     0, true, "",
     [](const fs::path& dir) {
         EXPECT_TRUE(fs::is_symlink(dir / "link.klv"));
         EXPECT_EQ(fs::read_symlink(dir / "link.klv"), "real/anim.klv");
         EXPECT_EQ(fs::file_size(dir / "real" / "anim.klv"), 1056u);
         EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"in.klv", "link.klv", "real"}));
         EXPECT_EQ(NamesIn(dir / "real"), std::vector<std::string>{"anim.klv"});
     }},
    {"DanglingSymbolicLink", Op::Save,
     [](const fs::path& dir) {
         fs::create_directory(dir / "real");
         fs::create_symlink(dir / "real" / "new.klv", dir / "link.klv");
         return dir / "link.klv";
     },
     0, true, "",
     [](const fs::path& dir) {
         EXPECT_TRUE(fs::is_symlink(dir / "link.klv"));
         EXPECT_EQ(fs::file_size(dir / "real" / "new.klv"), 1056u);
     }},
    {"FolderAsTarget", Op::Save,
     [](const fs::path& dir) {
         fs::create_directory(dir / "out.klv");
         return dir / "out.klv";
     },
     0, false, "out.klv", [](const fs::path& dir) { EXPECT_TRUE(fs::is_directory(dir / "out.klv")); }},
    {"PipeAsTarget", Op::Save,
     [](const fs::path& dir) {
         ::mkfifo((dir / "out.klv").c_str(), 0600);
         return dir / "out.klv";
     },
     0, false, "not a regular file",
     [](const fs::path& dir) { EXPECT_TRUE(fs::is_fifo(dir / "out.klv")); }},
    {"PipeOpened", Op::Open,
     [](const fs::path& dir) {
         ::mkfifo((dir / "fifo.klv").c_str(), 0600);
         return dir / "fifo.klv";
     },
     0, false, "a named pipe", [](const fs::path&) {}},
    {"FolderOpened", Op::Open,
     [](const fs::path& dir) {
         fs::create_directory(dir / "folder.klv");
         return dir / "folder.klv";
     },
     0, false, "a folder", [](const fs::path&) {}},
    {"DeviceOpened", Op::Open, [](const fs::path&) { return fs::path("/dev/zero"); }, 0, false,
     "a device", [](const fs::path&) {}},
    {"StaleTemporariesSwept", Op::Save,
     [](const fs::path& dir) {
         const long nDead = testsupport::DeadPid();
         // Another save of the same name by a writer that died, one by a live writer (pid 1
         // always runs), a dead writer's file of another name, and the user's own hidden files
         // shaped as the temporaries of older builds.
         WriteText(dir / Temporary("out.klv", nDead), "stale");
         WriteText(dir / Temporary("out.klv", 1), "in progress");
         WriteText(dir / Temporary("other.klv", nDead), "not ours to judge");
         WriteText(dir / ".out.klv.20240101.backup", "the user's");
         WriteText(dir / (".out.klv." + std::to_string(nDead) + ".orig12"), "the user's");
         WriteText(dir / "dead-pid", std::to_string(nDead));
         return dir / "out.klv";
     },
     0, true, "",
     [](const fs::path& dir) {
         const long nDead = std::stol(ReadText(dir / "dead-pid"));
         std::vector<std::string> expected = {
             Temporary("out.klv", 1), Temporary("other.klv", nDead), ".out.klv.20240101.backup",
             ".out.klv." + std::to_string(nDead) + ".orig12", "dead-pid", "in.klv", "out.klv"};
         std::sort(expected.begin(), expected.end());
         EXPECT_EQ(NamesIn(dir), expected);
     }},
};

}  // namespace

TEST_P(SaveFaults, FailCleanlyOrWriteWhereTheUserMeant) {
    const auto& [c, via] = GetParam();
    const fs::path target = c.prepare(m_dir);
    const Outcome out = Run(via, c.op, target, c.nFileSizeLimit);
    ASSERT_TRUE(out.bRan) << "killed by a signal or hung: " << out.strMessage;
    if (c.bSucceeds) {
        EXPECT_EQ(out.nExit, 0) << out.strMessage;
    } else {
        EXPECT_EQ(out.nExit, 1) << out.strMessage;
        EXPECT_NE(out.strMessage.find(target.filename().string()), std::string::npos)
            << out.strMessage;
        EXPECT_NE(out.strMessage.find(c.pszMessagePart), std::string::npos) << out.strMessage;
        if (via == Via::Cli) {
            EXPECT_EQ(out.strMessage.rfind("kalvetto-cli: ", 0), 0u) << out.strMessage;
            EXPECT_EQ(out.strMessage.find('\n'), out.strMessage.size() - 1) << out.strMessage;
        }
    }
    c.check(m_dir);
}

INSTANTIATE_TEST_SUITE_P(
    CoreAndCli, SaveFaults, testing::Combine(testing::ValuesIn(kCases),
                                             testing::Values(Via::Core, Via::Cli)),
    [](const testing::TestParamInfo<std::tuple<SaveFaultCase, Via>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Via::Core ? "_Core" : "_Cli");
    });
