// A series of files replaced together: through symbolic links, never over what is not a
// regular file, all or nothing when killed at any rename, and leaving no temporary file of a
// dead writer behind.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document/export/ExportTestSupport.h"
#include "document/io/ArchiveFile.h"
#include "document/io/AtomicFileSeries.h"
#include "document/io/SeriesJournal.h"
#include "document/io/StaleTemporaries.h"

namespace {

using namespace exporttest;

// Drives a series of files through writing, commit and recovery in a scratch folder, and judges
// each outcome from what is left on disk. A test names the targets, fills them with one text and
// commits; file contents then tell replaced from untouched, and exact folder listings expose
// strays. Two tests go past a normal commit: one forks a child that dies between renames and lets
// a later series finish its work, the other plants journals by hand and calls the roll-forward
// directly.
class AtomicFileSeries : public ScratchFolder {
  protected:
    // Gives every file of the series the same text but does not commit, so a test can still look
    // at the folder in between.
    void WriteAll(CAtomicFileSeries& files, const std::string& text) {
        for (std::size_t i = 0; i < files.GetCount(); ++i)
            files.Write(i, [&](CArchive& ar) { ar.Write(text.data(), text.size()); });
    }
    std::string Text(const std::string& name) {
        const std::vector<BYTE> b = ReadAll(Path(name));
        return {b.begin(), b.end()};
    }
};

TEST_F(AtomicFileSeries, ALinkIsWrittenThroughAndStaysALink) {
    fs::create_directory(Path("real"));
    std::ofstream(Path("real/a.png")) << "old";
    // The link's text is relative, so it resolves against the link's own folder, not the working
    // directory. b.png does not exist yet, which covers a new target in the same series.
    fs::create_symlink("real/a.png", Path("a.png"));
    CAtomicFileSeries files({Path("a.png"), Path("b.png")});
    WriteAll(files, "new");
    files.Commit();
    EXPECT_TRUE(fs::is_symlink(Path("a.png")));
    EXPECT_EQ(Text("real/a.png"), "new");
    EXPECT_EQ(Text("b.png"), "new");
    EXPECT_EQ(NamesIn(m_dir / "real"), std::vector<std::string>{"a.png"});
}

TEST_F(AtomicFileSeries, WhatIsNotARegularFileIsRefusedBeforeAnythingIsWritten) {
    ASSERT_EQ(::mkfifo(Path("pipe.png").c_str(), 0600), 0);
    fs::create_directory(Path("folder.png"));
    for (const char* name : {"pipe.png", "folder.png"}) {
        try {
            // The refusal must come from the constructor. first.png is an acceptable target listed
            // first, so its absence from the final listing shows that nothing was created before
            // the bad one was found.
            CAtomicFileSeries files({Path("first.png"), Path(name)});
            ADD_FAILURE() << name << " was taken";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.GetPath(), Path(name));
        }
    }
    EXPECT_EQ(NamesIn(m_dir), (std::vector<std::string>{"folder.png", "pipe.png"}));
}

TEST_F(AtomicFileSeries, ACommitSweepsTheTemporariesOfDeadWriters) {
    // A pid above the kernel's largest names no living process.
    std::string strStale = TemporaryNameTemplate("a.png", 99999999);
    // Filling the six placeholder characters turns the template into a name as a real writer would
    // have left it.
    strStale.replace(strStale.find("XXXXXX"), 6, "abcdef");
    std::ofstream(Path(strStale)) << "left by a killed export";
    CAtomicFileSeries files({Path("a.png")});
    WriteAll(files, "new");
    files.Commit();
    EXPECT_EQ(NamesIn(m_dir), std::vector<std::string>{"a.png"});
}

// The hook captures nothing and reads its rename number here; it is set before the fork, so the
// child inherits it.
std::size_t g_nKillAt = 0;

TEST_F(AtomicFileSeries, KilledAtAnyRenameIsFinishedByTheNextSeriesIntoTheFolder) {
    constexpr std::size_t kFiles = 5;
    std::vector<std::string> targets;
    for (std::size_t i = 0; i < kFiles; ++i)
        targets.push_back(Path("f" + std::to_string(i)));
    for (std::size_t k = 0; k < kFiles; ++k) {
        // The previous round left every file "new", so each round starts by resetting them.
        for (std::size_t i = 0; i < kFiles; ++i)
            std::ofstream(targets[i]) << "old";
        g_nKillAt = k;
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Installed in the child only, so the parent's own series below renames undisturbed.
            SetSeriesRenameHook([](std::size_t n) {
                if (n == g_nKillAt)
                    ::raise(SIGKILL);
            });
            CAtomicFileSeries files(targets);
            WriteAll(files, "new");
            files.Commit();
            ::_exit(0);
        }
        // Until it is waited for, a killed child is a zombie whose pid still exists; reaping it
        // makes the journal's writer truly gone.
        int nStatus = 0;
        ::waitpid(pid, &nStatus, 0);
        ASSERT_TRUE(WIFSIGNALED(nStatus)) << "killed at rename " << k;
        std::size_t nNew = 0, nJournals = 0;
        // With k = 2, f0 and f1 are already "new" and f2 to f4 still "old", so the count is 2.
        for (std::size_t i = 0; i < kFiles; ++i)
            nNew += Text("f" + std::to_string(i)) == "new";
        for (const std::string& name : NamesIn(m_dir)) {
            long nPid = 0;
            nJournals += ParseJournalName(name, nPid) && nPid == pid;
        }
        EXPECT_EQ(nNew, k) << "the hook ran before rename " << k;
        // Holds for k = 0 too: the journal must be in place before the first rename.
        EXPECT_EQ(nJournals, 1u) << k;

        // The next series into the folder, of other files, finishes it first.
        CAtomicFileSeries other({Path("other")});
        WriteAll(other, "x");
        other.Commit();
        for (std::size_t i = 0; i < kFiles; ++i)
            EXPECT_EQ(Text("f" + std::to_string(i)), "new") << "killed at " << k << ", file " << i;
        EXPECT_EQ(NamesIn(m_dir),
                  (std::vector<std::string>{"f0", "f1", "f2", "f3", "f4", "other"}))
            << k;
    }
}

TEST_F(AtomicFileSeries, JournalsOfLiveOrUnfinishedWritersAreNotFollowed) {
    std::ofstream(Path("a")) << "old";
    std::string strTemp = TemporaryNameTemplate("a", 1);
    strTemp.replace(strTemp.find("XXXXXX"), 6, "AbC123");
    std::ofstream(Path(strTemp)) << "new";
    const std::string strJournal = WriteSeriesJournal(m_dir.Str(), {{strTemp, "a"}}, Path("a"));
    // pid 1 always runs: its journal is its own business.
    fs::rename(strJournal, Path(".kalvetto-journal-1-AbC123"));
    EXPECT_EQ(RollForwardSeries(m_dir.Str()), 0);
    EXPECT_EQ(Text("a"), "old");
    // A dead writer's journal without its end was cut short before any rename: not followed.
    const std::string strTorn = Path(".kalvetto-journal-99999999-AbC123");
    // This rename throws if its source is missing, so it also shows that the live writer's journal
    // was left in place.
    fs::rename(Path(".kalvetto-journal-1-AbC123"), strTorn);
    fs::resize_file(strTorn, fs::file_size(strTorn) - 1);
    EXPECT_EQ(RollForwardSeries(m_dir.Str()), 0);
    EXPECT_EQ(Text("a"), "old");
    EXPECT_FALSE(fs::exists(strTorn));
}

TEST_F(AtomicFileSeries, ACommitWithAFileNeverWrittenFailsAndChangesNothing) {
    std::ofstream(Path("b.png")) << "old";
    CAtomicFileSeries files({Path("a.png"), Path("b.png"), Path("c.png")});
    files.Write(0, [](CArchive& ar) { ar.WriteByte('a'); });
    files.Write(2, [](CArchive& ar) { ar.WriteByte('c'); });
    try {
        files.Commit();
        ADD_FAILURE() << "committed";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetPath(), Path("b.png"));
        EXPECT_NE(std::string(e.what()).find("never written"), std::string::npos) << e.what();
    }
    // The series is still in scope here, so its destructor cannot be what emptied the folder of
    // a.png, c.png and temporaries.
    EXPECT_EQ(NamesIn(m_dir), std::vector<std::string>{"b.png"});
    EXPECT_EQ(Text("b.png"), "old");
}

TEST_F(AtomicFileSeries, RemovalsGoWithTheCommit) {
    for (const char* name : {"a0", "a1", "a2"})
        std::ofstream(Path(name)) << "old";
    CAtomicFileSeries files({Path("a0")});
    files.RemoveOnCommit({Path("a1"), Path("a2")});
    WriteAll(files, "new");
    // Already written but not committed: the old files are all still listed, and nothing new
    // shows.
    EXPECT_EQ(NamesIn(m_dir), (std::vector<std::string>{"a0", "a1", "a2"}));
    files.Commit();
    EXPECT_EQ(NamesIn(m_dir), std::vector<std::string>{"a0"});
}

}  // namespace
