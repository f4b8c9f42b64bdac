// The sweep after a save removes only what a killed save of ours left for a target it writes:
// never the user's hidden files, other programs' or other users' temporaries, the temporaries
// of saves still running, nor the unmarked temporaries of older builds.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/io/StaleTemporaries.h"
#include "support/DeadPid.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

std::string Ours(const std::string& strTarget, long nPid, const char* pszUnique = "AbC123") {
    std::string str = TemporaryNameTemplate(strTarget, nPid);
    str.replace(str.find("XXXXXX"), 6, pszUnique);
    return str;
}

enum class Kind { File, Folder, Link };
enum class Owner { Self, Other };

struct Entry {
    std::string strName;
    Kind kind = Kind::File;
    Owner owner = Owner::Self;
    bool bRemoved = false;
};

class StaleTemporaries : public testing::Test {
  protected:
    void SetUp() override {
        fs::permissions(m_dir, fs::perms::all);  // another user's file must be made in it
    }

    // Makes the file as its owner would: another user's in a child running as that user.
    bool Make(const Entry& e) {
        const fs::path path = m_dir / e.strName;
        if (e.owner == Owner::Other) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                    ::_exit(3);
                const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
                ::_exit(fd >= 0 ? 0 : 1);
            }
            int nStatus = 0;
            ::waitpid(pid, &nStatus, 0);
            return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
        }
        switch (e.kind) {
        case Kind::File:
            std::ofstream(path) << "content";
            break;
        case Kind::Folder:
            fs::create_directory(path);
            break;
        case Kind::Link:
            fs::create_symlink("anim.png", path);
            break;
        }
        return fs::exists(fs::symlink_status(path));
    }

    testsupport::ScratchFolder m_dir;
};

TEST_F(StaleTemporaries, OnlyOurOwnForsakenTemporariesOfTheTargetsWrittenGo) {
    const long nDead = testsupport::DeadPid();
    const std::string strDead = std::to_string(nDead);
    const long nLive = ::getpid();
    const bool bRoot = ::geteuid() == 0;
    std::vector<Entry> entries = {
        // Ours, for a target this save writes, its writer gone: the only ones that go.
        {Ours("anim.png", nDead), Kind::File, Owner::Self, true},
        {Ours("anim0001.png", nDead, "zzzzzz"), Kind::File, Owner::Self, true},
        // Ours, but still being written, or for a target this save does not write.
        {Ours("anim.png", nLive, "LiVe99")},
        {Ours("diary.png", nDead)},
        // Ours in shape but not a regular file.
        {Ours("anim.png", nDead, "Folder"), Kind::Folder},
        {Ours("anim.png", nDead, "LinkTo"), Kind::Link},
        // The user's own hidden files that look like the old temporaries.
        {".diary.20240101.backup"},
        {".thesis.2023.draft1"},
        {".photo.jpg.999.orig12"},
        {".anim.png." + strDead + ".abcdef"},  // and an older build's temporary
        // Other programs' temporaries, and near misses of our marker.
        {".anim.png.swp"},
        {"anim.png~"},
        {".kalvetto-tmp-anim.png-" + strDead + "-abcdef"},
        {Ours("anim.png", nDead, "AbC12")},
        {Ours("anim.png", nDead) + "x"},
        {"x" + Ours("anim.png", nDead)},
        {"anim.png"},
    };
    // Another user's temporary of the same name and a dead writer; only root can make one.
    if (bRoot)
        entries.push_back({Ours("anim.png", nDead, "Nobody"), Kind::File, Owner::Other});
    for (const Entry& e : entries)
        ASSERT_TRUE(Make(e)) << e.strName;

    EXPECT_EQ(SweepStaleTemporaries(m_dir.Str(), {"anim.png", "anim0001.png"}), 2);
    std::vector<std::string> kept;
    for (const Entry& e : entries) {
        if (!e.bRemoved)
            kept.push_back(e.strName);
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(m_dir.Names(), kept);
    if (!bRoot)
        GTEST_SKIP() << "another user's file can only be made as root";
}

TEST_F(StaleTemporaries, NamesStayShortAndTellTheirWriterWhateverTheTarget) {
    const std::string strLong(255, 'n');
    for (const std::string& strTarget : {std::string("a"), strLong, std::string("x.y.123.abcdef")}) {
        const std::string strName = Ours(strTarget, 4194304);
        EXPECT_LE(strName.size(), 50u) << strTarget;
        std::string strTag;
        long nPid = 0;
        ASSERT_TRUE(ParseTemporaryName(strName, strTag, nPid)) << strName;
        EXPECT_EQ(strTag, TemporaryTag(strTarget));
        EXPECT_EQ(nPid, 4194304);
    }
    EXPECT_NE(TemporaryTag("anim.png"), TemporaryTag("anim.PNG"));
}

}  // namespace
