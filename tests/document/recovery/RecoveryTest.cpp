// The autosave and recovery: the schedule on a fake clock, the sidecar, the recovery folder and
// the service that writes copies on its worker thread.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "document/AllocTracker.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "document/io/Archive.h"
#include "document/io/AtomicFile.h"
#include "document/io/StaleTemporaries.h"
#include "document/recovery/RecoveryMessages.h"
#include "document/recovery/RecoveryService.h"
#include "document/recovery/RecoveryStore.h"
#include "support/DeadPid.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::DeadPid;
using testsupport::ScratchFolder;

// Time stands still until a test writes nNow, so whether a copy is due follows from the numbers in
// the test alone and nothing sleeps through a real pause.
class FakeClock : public IRecoveryClock {
  public:
    std::int64_t NowMs() const override { return nNow; }
    std::int64_t nNow = 0;
};

// One question put to the schedule and the answer expected. nMs is a time on the clock, not a step
// from the tick before.
struct Tick {
    std::int64_t nMs;
    int nChange;  // the document's change count at that tick
    bool bModified;
    bool bGesture;
    bool bDue;
};

// The ticks run in order against a single schedule, so each expected answer depends on the ticks
// before it and a tick cannot be moved or dropped on its own.
struct ScheduleCase {
    // Becomes part of the test's name, so it has to be unique among the cases and made of letters
    // and digits.
    const char* name;
    std::int64_t nIntervalMs;
    std::vector<Tick> ticks;  // a due tick is followed by its copy
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScheduleCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const ScheduleCase& c, std::ostream* os) {
    *os << c.name;
}

class AutosaveSchedule : public testing::TestWithParam<ScheduleCase> {};

// Runs args[0] (found on PATH) with args and the environment plus extra; its exit status, or -1.
int RunChild(const std::vector<std::string>& args, const std::vector<std::string>& extra) {
    // posix_spawnp takes pointers to non-const char, hence the cast. The pointers lead into args,
    // which outlives the call.
    std::vector<char*> argv;
    for (const std::string& str : args)
        argv.push_back(const_cast<char*>(str.c_str()));
    argv.push_back(nullptr);
    // extra goes before the inherited variables: when a name is in both, a lookup that stops at
    // the first match finds the value from extra.
    std::vector<std::string> env = extra;
    for (char** p = environ; *p != nullptr; ++p)
        env.emplace_back(*p);
    // The pointers are taken only now that env is complete. Taken in the loop above, they could
    // dangle once a push_back moved the strings.
    std::vector<char*> envp;
    for (std::string& str : env)
        envp.push_back(str.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // The call returns an error number instead of setting errno. Any value but 0 means there is no
    // child, so there is nothing to wait for.
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    // A child ended by a signal has no exit status. It counts as -1, so a crash cannot pass for
    // success.
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

// Two 17 × 3 frames, a black pixel at (i, i) in frame i, times 4 and 0, modified.
void MakeDoc(CKalvettoDoc& doc) {
    doc.SetFrameSize(CSize(17, 3));
    for (int i = 0; i < 2; ++i) {
        doc.AddFrame();
        BitmapData& d = *doc.GetFrameBitmap(i)->Data();
        // The leftmost pixel is the top bit of a row's first byte, and a 0 bit is black. For i = 1
        // the mask is 0x80 >> 1 = 0x40, so row 1 of frame 1 loses the bit of column 1.
        d.MonoRow(i)[0] &= static_cast<BYTE>(~(0x80u >> i));
    }
    doc.SetFrameTime(0, 4);
    // The path is not opened here. It is the value the store test expects back from the sidecar as
    // the original path.
    doc.SetPathName("/somewhere/walk.klv");
    doc.SetDocumentFormat(DocumentFormat::Klv001);
}

bool IsBlack(CKalvettoDoc& doc, int nFrame, int x, int y) {
    const BitmapData& d = *doc.GetFrameBitmap(nFrame)->Data();
    // x >> 3 picks the byte and x & 7 the bit, counted from the top: column 9 is byte 1 with mask
    // 0x40, and column 16, the last of 17, is the top bit of byte 2.
    return (d.MonoRow(y)[x >> 3] & (0x80u >> (x & 7))) == 0;
}

// The service over MakeDoc's animation, its store in a scratch folder (or strFolder), a fake clock.
struct AutosaveRig {
    // nStartMs goes to the store alone, where it becomes part of the copy's file name. The clock
    // starts at 0 whatever it is.
    explicit AutosaveRig(std::int64_t nStartMs, const std::string& strFolder = {})
        : store(strFolder.empty() ? dir.Str() : strFolder, ::getpid(), nStartMs),
          service(doc, clock, store, 60000) {
        MakeDoc(doc);
    }
    // A tick that sees the animation, one past the pause that takes the copy, and its write.
    void TickPastThePause() {
        // The schedule counts the pause from the tick that first sees a change, not from the
        // change itself, so without this tick the later one would only start the pause.
        service.Tick(false);
        clock.nNow += CAutosaveSchedule::kPauseMs;
        service.Tick(false);
        // The copy is written on the worker thread. Without the wait, the write count and the
        // files would be looked at while the write may still be running.
        service.WaitIdle();
    }

    // The order of these members matters. The store is built from dir, and the service from doc,
    // clock and store; destruction runs backwards, so the service goes first and the folder last.
    // The structured bindings in the tests also go by this order.
    ScratchFolder dir;
    FakeClock clock;
    CKalvettoDoc doc;
    CRecoveryStore store;
    CRecoveryService service;
};

}  // namespace

// Copied follows only a due tick, as it would after a real copy. It marks that change count as
// covered, and this is why the same count is not due again at the next tick.
TEST_P(AutosaveSchedule, WritesAfterAPauseOrAtTheCeilingNeverDuringAGesture) {
    const ScheduleCase& c = GetParam();
    FakeClock clock;
    CAutosaveSchedule schedule(clock, c.nIntervalMs);
    for (const Tick& t : c.ticks) {
        clock.nNow = t.nMs;
        const bool bDue = schedule.IsDue(static_cast<std::uint64_t>(t.nChange), t.bModified,
                                         t.bGesture);
        EXPECT_EQ(bDue, t.bDue) << "at " << t.nMs << " ms";
        if (bDue)
            schedule.Copied(static_cast<std::uint64_t>(t.nChange));
    }
}

// The ticks sit on the edges. In Pause the change seen at 100 is not due at 2000, 1,900 ms later,
// but is at 2100, so exactly 2,000 ms is enough. After the gesture, count 2 is new at 70500, so
// the ceiling counted from 0 makes it due, not the pause. After the save the count starts afresh:
// a ceiling still running from 0 would make 91000 due. With an interval of 1,000 ms the ceiling
// comes before the pause, and an interval of 0 turns off both.
INSTANTIATE_TEST_SUITE_P(
    FakeClock, AutosaveSchedule,
    testing::Values(
        ScheduleCase{"Pause",
                     60000,
                     {{0, 0, false, false, false},
                      {100, 1, true, false, false},
                      {2000, 1, true, false, false},
                      {2100, 1, true, false, true},
                      {2600, 1, true, false, false},    // copied: nothing new
                      {9000, 2, true, false, false},    // a new change restarts the pause
                      {11000, 2, true, false, true}}},
        ScheduleCase{"CeilingWhileChangesKeepComing",
                     60000,
                     [] {
                         std::vector<Tick> ticks;
                         // A change every second from 0 s: never a pause of 2 s.
                         for (int s = 0; s <= 59; ++s)
                             ticks.push_back({s * 1000, s + 1, true, false, false});
                         // The tick brings yet another change, so no pause has passed; it is due
                         // only because the first uncopied change was seen at 0 and 60,000 ms have
                         // gone by.
                         ticks.push_back({60000, 61, true, false, true});
                         ticks.push_back({61000, 62, true, false, false});
                         // The next ceiling runs from 61000, the first change after the copy, not
                         // from the copy at 60000. This tick is 58,000 ms into it, and the one at
                         // 121000 is exactly 60,000 ms in.
                         ticks.push_back({119000, 120, true, false, false});
                         ticks.push_back({121000, 122, true, false, true});
                         return ticks;
                     }()},
        ScheduleCase{"NoWriteDuringAGesture",
                     60000,
                     {{0, 1, true, false, false},
                      {2500, 1, true, true, false},
                      {70000, 1, true, true, false},
                      {70500, 2, true, false, true}}},  // released: marked, past the ceiling
        ScheduleCase{"NothingAfterSave",
                     60000,
                     {{0, 1, true, false, false},
                      {1000, 1, false, false, false},  // saved
                      {5000, 1, false, false, false},
                      {90000, 1, false, false, false},
                      {91000, 2, true, false, false},
                      {93000, 2, true, false, true}}},
        ScheduleCase{"ShorterIntervalThanThePause",
                     1000,
                     {{0, 1, true, false, false},
                      {500, 2, true, false, false},
                      {1000, 3, true, false, true}}},
        ScheduleCase{"OffAtZero",
                     0,
                     {{0, 1, true, false, false},
                      {5000, 1, true, false, false},
                      {900000, 2, true, false, false}}}),
    [](const testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

TEST(RecoverySidecar, RoundTripsAndRefusesWhatIsNotOne) {
    RecoverySidecar s;
    // The sidecar is text with one name=value pair a line, so a newline in a path would split it
    // in two unless it is escaped, and then the backslash has to be escaped as well. The space
    // must come through too.
    s.strOriginalPath = "/home/a b/new\nline\\back.klv";
    s.format = DocumentFormat::Gif;
    s.nTime = 1766577600;
    s.nPid = 4242;
    s.strBootId = "0f1e-22";
    s.nFrames = 500;
    s.sizeFrame = CSize(1024, 768);
    RecoverySidecar back;
    ASSERT_TRUE(ParseRecoverySidecar(FormatRecoverySidecar(s), back));
    EXPECT_EQ(back.strOriginalPath, s.strOriginalPath);
    EXPECT_EQ(back.format, DocumentFormat::Gif);
    EXPECT_EQ(back.nTime, s.nTime);
    EXPECT_EQ(back.nPid, 4242);
    EXPECT_EQ(back.strBootId, s.strBootId);
    EXPECT_EQ(back.nFrames, 500);
    EXPECT_EQ(back.sizeFrame, CSize(1024, 768));
    // Refused in turn: nothing at all, a field without the header line, a header with only a path
    // after it, a number with a letter behind it, and a line without an equals sign.
    for (const char* pszBad : {"", "pid=1\n", "kalvetto-recovery 1\npath=x\n",
                               "kalvetto-recovery 1\npid=12z\n", "kalvetto-recovery 1\nno equals\n"}) {
        EXPECT_FALSE(ParseRecoverySidecar(pszBad, back)) << pszBad;
    }
}

TEST(RecoveryStore, ACopyOfADeadProcessIsFoundAndLoadsAsItWas) {
    ScratchFolder dir;
    const long nDead = DeadPid();
    CKalvettoDoc doc;
    MakeDoc(doc);
    const RecoverySnapshot snapshot = TakeRecoverySnapshot(doc);
    // This store is a temporary that is gone at the end of the statement while its files stay, as
    // after an editor that ended without tidying up. The store named live below exists until the
    // test ends and so keeps its lock.
    CRecoveryStore(dir.Str(), nDead, 1000).WriteCopy(snapshot);
    // A live editor's copy (its store holds the sidecar's lock) and a dead writer's temporary
    // file beside it.
    CRecoveryStore live(dir.Str(), 1, 2000);
    live.WriteCopy(snapshot);
    // The template's XXXXXX is the part mkstemp would fill in. The test puts six characters there
    // itself, so the name looks like one a writer really had in use.
    std::string strStale = TemporaryNameTemplate("x.klv", nDead);
    strStale.replace(strStale.find("XXXXXX"), 6, "AbCdEf");
    std::ofstream(dir / strStale) << "half";

    CRecoveryStore store(dir.Str(), ::getpid(), 3000);
    const std::vector<RecoveryEntry> orphans = store.FindOrphans();
    // An ASSERT, since orphans[0] is read below and an empty list has no such element. The live
    // copy lies in the same folder, so a size of 2 would mean its lock was ignored.
    ASSERT_EQ(orphans.size(), 1u);
    // A copy is named after the process id and the start time its store was given, here the dead
    // pid and 1000.
    EXPECT_EQ(orphans[0].strCopyPath, (dir / (std::to_string(nDead) + "-1000.klv")).string());
    EXPECT_TRUE(orphans[0].bSidecarRead);
    EXPECT_EQ(orphans[0].sidecar.strOriginalPath, "/somewhere/walk.klv");
    EXPECT_EQ(orphans[0].sidecar.nFrames, 2);
    // Nobody will ever finish a dead writer's temporary file, so it is gone by the time the
    // orphans have been listed.
    EXPECT_FALSE(fs::exists(dir / strStale));

    CKalvettoDoc back;
    CRecoveryStore::LoadCopy(orphans[0], back);
    ASSERT_EQ(back.GetFrameCount(), 2);
    EXPECT_EQ(back.GetFrameSize(), CSize(17, 3));
    EXPECT_EQ(back.GetFrameTime(0), 4);
    for (int i = 0; i < 2; ++i) {
        for (int y = 0; y < 3; ++y) {
            // All 102 pixels of the two frames are compared, not just the black ones: (0, 0) in
            // frame 0 and (1, 1) in frame 1 must be black and the rest white. Column 16 checks the
            // third byte of a row.
            for (int x = 0; x < 17; ++x)
                EXPECT_EQ(IsBlack(back, i, x, y), x == i && y == i) << i << " " << x << "," << y;
        }
    }

    // Adopted, it is this process's copy and no orphan any more.
    store.Adopt(orphans[0]);
    EXPECT_TRUE(fs::exists(store.GetCopyPath()));
    EXPECT_FALSE(fs::exists(orphans[0].strCopyPath));
    // Two copies are in the folder at this point, the one of live and the adopted one, and neither
    // may be offered.
    EXPECT_TRUE(store.FindOrphans().empty());
    // The adopted copy now goes by this store's own paths, so RemoveCopy takes it away together
    // with its sidecar.
    store.RemoveCopy();
    EXPECT_FALSE(fs::exists(store.GetCopyPath()));
    EXPECT_FALSE(fs::exists(store.GetSidecarPath()));
}

TEST(RecoveryStore, ADamagedCopyIsMovedAsideNotDeleted) {
    ScratchFolder dir;
    // The name has the form a store gives its copies, pid and start time, but the file is written
    // by hand, so no sidecar goes with it.
    const std::string strStem = std::to_string(DeadPid()) + "-5";
    std::ofstream(dir / (strStem + ".klv")) << "KALVETTO001 but cut";
    CRecoveryStore store(dir.Str(), ::getpid(), 6);
    const auto orphans = store.FindOrphans();
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_FALSE(orphans[0].bSidecarRead);  // no sidecar: the name and the file still tell
    CKalvettoDoc doc;
    // LoadCopy tells of damage by throwing and leaves the file where it is. Moving it aside is a
    // separate step that the caller takes.
    EXPECT_ANY_THROW(CRecoveryStore::LoadCopy(orphans[0], doc));
    const std::string strAside = store.MoveAside(orphans[0]);
    EXPECT_EQ(strAside, (dir / "damaged" / (strStem + ".klv")).string());
    EXPECT_TRUE(fs::exists(strAside));
    // The search does not go into the damaged folder. Otherwise the same unreadable copy would be
    // offered again at each start.
    EXPECT_TRUE(store.FindOrphans().empty());
}

TEST(RecoveryService, WritesTheCopyOnItsThreadAndForgetsItAfterSave) {
    AutosaveRig rig(7);
    // The names are bound to the rig's members by position, so adding or moving a member of
    // AutosaveRig changes what they stand for here.
    auto& [dir, clock, doc, store, service] = rig;
    rig.TickPastThePause();
    ASSERT_EQ(service.GetWriteCount(), 1) << service.GetLastError();
    CKalvettoDoc back;
    // An entry put together by hand, with an empty sidecar marked as not read: the animation comes
    // from the copy alone.
    CRecoveryStore::LoadCopy({store.GetCopyPath(), store.GetSidecarPath(), {}, false}, back);
    EXPECT_EQ(back.GetFrameCount(), 2);
    EXPECT_TRUE(IsBlack(back, 1, 1, 1));

    // Saved: the copy goes, and nothing more is written.
    doc.SetModifiedFlag(false);
    service.Forget();
    // 90000 is past the pause and the 60,000 ms ceiling alike, so if any change still counted as
    // uncopied, this tick would write it.
    clock.nNow = 90000;
    service.Tick(false);
    service.WaitIdle();
    EXPECT_EQ(service.GetWriteCount(), 1);
    EXPECT_FALSE(fs::exists(store.GetCopyPath()));
    EXPECT_FALSE(fs::exists(store.GetSidecarPath()));
}

TEST(RecoveryService, AFailedWriteIsReportedAndKeepsTheEditorGoing) {
    ScratchFolder dir;
    // A folder cannot be made below a regular file, not even by root, so the write fails for any
    // user and no permissions need to be set.
    std::ofstream(dir / "file") << "a file where the folder should be";
    FakeClock clock;
    CKalvettoDoc doc;
    MakeDoc(doc);
    CRecoveryStore store((dir / "file" / "recovery").string(), ::getpid(), 8);
    CRecoveryService service(doc, clock, store, 60000);
    service.Tick(false);
    // Past the pause of 2,000 ms, so this tick does ask for a copy. WaitIdle has to return even
    // though the write fails.
    clock.nNow = 3000;
    service.Tick(false);
    service.WaitIdle();
    EXPECT_EQ(service.GetWriteCount(), 0);
    EXPECT_NE(service.GetLastError().find("recovery"), std::string::npos) << service.GetLastError();
}

TEST(RecoveryService, ACopyAskedForJustBeforeASaveDoesNotOutliveIt) {
    AutosaveRig rig(9);
    auto& [dir, clock, doc, store, service] = rig;
    // Whether the worker has not begun, is writing or is done when Forget comes depends on how the
    // threads happen to run. Twenty rounds give the different orders a chance, and the outcome has
    // to be the same in each.
    for (int i = 0; i < 20; ++i) {
        // Setting the flag counts as a new change even when it is set already, so there is
        // something to copy in each round.
        doc.SetModifiedFlag(true);
        service.Tick(false);
        clock.nNow += 2000;
        service.Tick(false);  // due: written now or soon on the worker
        service.Forget();     // saved meanwhile
        // A write that ended late would leave its files behind only now, so the folder is looked
        // at after the worker has come to rest.
        service.WaitIdle();
        EXPECT_FALSE(fs::exists(store.GetCopyPath())) << i;
        EXPECT_FALSE(fs::exists(store.GetSidecarPath())) << i;
    }
}

TEST(RecoveryService, TicksOverAnUnchangedModifiedAnimationWriteTheCopyOnce) {
    AutosaveRig rig(10);
    auto& [dir, clock, doc, store, service] = rig;
    // From 0 to 300000 in steps of 500 makes 601 ticks. The copy is due at 2000; the 596 ticks
    // after it span several ceilings of 60,000 ms with the document still modified, and none of
    // them may write again.
    for (; clock.nNow <= 300000; clock.nNow += 500) {
        service.Tick(false);
        service.WaitIdle();
    }
    EXPECT_EQ(service.GetWriteCount(), 1);
    doc.SetModifiedFlag(true);  // one more change: one more copy
    // nEnd is fixed before the loop moves the clock. Ten seconds are enough for the pause but far
    // short of the ceiling, so the second copy comes from the pause.
    for (const std::int64_t nEnd = clock.nNow + 10000; clock.nNow <= nEnd; clock.nNow += 500) {
        service.Tick(false);
        service.WaitIdle();
    }
    EXPECT_EQ(service.GetWriteCount(), 2);
}

// Memory runs short while a copy is made: on the worker (its write buffer) or on the UI thread
// (the snapshot's list of 4,000 frames). Reported, never fatal, and tried again later.
TEST(RecoveryService, AnAllocationFailureIsReportedAndTheCopyTriedAgain) {
    // With 2 frames the snapshot's list stays small and only the write buffer reaches the limit.
    // With 4,000 frames the list passes 32 KiB as soon as an entry takes more than 8 bytes, so the
    // failure comes before the worker has anything to write.
    const struct {
        const char* name;
        int nFrames;
        CSize size;
    } cases[] = {{"the writer", 2, CSize(17, 3)}, {"the snapshot", 4000, CSize(1, 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        FakeClock clock;
        CKalvettoDoc doc;
        doc.SetFrameSize(c.size);
        for (int i = 0; i < c.nFrames; ++i)
            doc.AddFrame();
        CRecoveryStore store(dir.Str(), ::getpid(), 11);
        CRecoveryService service(doc, clock, store, 60000);
        // This tick runs with memory to spare. It only starts the pause, so that the tick under
        // the limit is the one that makes the copy.
        service.Tick(false);
        clock.nNow = 2000;
        alloctrack::FailAllocationsFrom(32 * 1024, [&] {
            service.Tick(false);
            // The wait belongs inside the limit: the worker allocates on its own thread, and after
            // the lambda it could find memory again and succeed.
            service.WaitIdle();
        });
        EXPECT_EQ(service.GetWriteCount(), 0);
        ASSERT_TRUE(service.GetLastFailure().has_value());
        EXPECT_EQ(service.GetLastFailure()->nErrno, ENOMEM);
        EXPECT_FALSE(fs::exists(store.GetCopyPath()));
        // Not at once (a full disk would be hammered), but after the retry delay.
        clock.nNow += 1000;
        // At 3000 the pause is long over and the change still uncopied, so the retry delay alone
        // holds this tick back.
        service.Tick(false);
        service.WaitIdle();
        EXPECT_EQ(service.GetWriteCount(), 0);
        clock.nNow += CAutosaveSchedule::kRetryMs;
        service.Tick(false);
        service.WaitIdle();
        EXPECT_EQ(service.GetWriteCount(), 1);
        // A copy that succeeds clears the failure before it, so whoever shows the failure can tell
        // that it is over.
        EXPECT_FALSE(service.GetLastFailure().has_value());
        EXPECT_TRUE(fs::exists(store.GetCopyPath()));
    }
}

TEST(RecoveryService, AFileSizeLimitIsReportedAndTheCopyWrittenOnceItIsLifted) {
    AutosaveRig rig(12);
    auto& [dir, clock, doc, store, service] = rig;
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG, which is what the service has to report.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit goes down. The hard one stays as it was, so the old value can be set
    // again without privileges.
    small.rlim_cur = 32;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, the worker thread included. The call waits for the
    // write to end, so the limit can be lifted right after it.
    rig.TickPastThePause();
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and signal are put back before the first ASSERT, which leaves the test on failure and
    // would otherwise let later tests run under them.
    std::signal(SIGXFSZ, oldSignal);
    ASSERT_TRUE(service.GetLastFailure().has_value());
    EXPECT_EQ(service.GetLastFailure()->nErrno, EFBIG) << service.GetLastError();
    EXPECT_NE(RecoveryFailureText(*service.GetLastFailure(), dir.Str()).find("a file size limit"),
              std::string::npos);
    service.Tick(false);  // the failure is heard of: the retry waits from now
    clock.nNow += CAutosaveSchedule::kRetryMs;
    service.Tick(false);
    service.WaitIdle();
    EXPECT_EQ(service.GetWriteCount(), 1) << service.GetLastError();
}

// A read-only recovery folder. Root writes anywhere, so the writer then runs in a child process
// as an unprivileged user: this test binary again, with only the test below and the folder in
// the environment.
constexpr char kChildFolderVar[] = "KALVETTO_RECOVERY_CHILD_FOLDER";

TEST(RecoveryService, ChildWritesIntoTheFolderOfItsEnvironment) {
    // In an ordinary run the variable is not set and the test skips itself. Only the child started
    // below gets it.
    const char* pszFolder = std::getenv(kChildFolderVar);
    if (pszFolder == nullptr)
        GTEST_SKIP() << "run by ReadOnlyFolderIsReportedInWords in a child process";
    // The rig still makes a scratch folder of its own, but the store works in the folder it is
    // given.
    AutosaveRig rig(13, pszFolder);
    rig.TickPastThePause();
    const CRecoveryService& service = rig.service;
    ASSERT_TRUE(service.GetLastFailure().has_value());
    std::cout << "[child] " << RecoveryFailureText(*service.GetLastFailure(), pszFolder) << "\n";
    EXPECT_NE(RecoveryFailureText(*service.GetLastFailure(), pszFolder).find("is read-only."),
              std::string::npos);
    EXPECT_EQ(service.GetWriteCount(), 0);
}

TEST(RecoveryService, ReadOnlyFolderIsReportedInWords) {
    ScratchFolder dir;
    const fs::path folder = dir / "recovery";
    fs::create_directory(folder);
    // dir / "" names the scratch folder itself. Group and others may pass through it without
    // listing it, which the unprivileged child needs to reach the folder inside.
    fs::permissions(dir / "", fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // Nobody gets the write bit, not even the owner: when the test is not run by root, the child
    // is the same user as the folder's owner.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    std::vector<std::string> args;
    // Permission bits do not stop root, so setpriv first drops to user and group 65534 and clears
    // the extra groups. Any other user runs the binary directly.
    if (::geteuid() == 0)
        args = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    // The link is resolved here because it means whichever process reads it: handed on as it is,
    // it would lead setpriv to itself.
    args.push_back(fs::read_symlink("/proc/self/exe").string());
    // The filter spells out the child test's full name, so the two have to be renamed together. A
    // filter that matches nothing runs no test.
    args.push_back("--gtest_filter=RecoveryService.ChildWritesIntoTheFolderOfItsEnvironment");
    const int nStatus = RunChild(args, {std::string(kChildFolderVar) + "=" + folder.string()});
    EXPECT_EQ(nStatus, 0) << "the child's verdict: see its output above";
    // The failed write must not leave anything behind either, neither a copy nor a sidecar nor a
    // temporary file.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(RecoveryMessages, SayWhyInWords) {
    const struct {
        int nErrno;
        const char* pszWords;
    } cases[] = {
        {ENOSPC, "the recovery folder \"/r\" is full."},
        {EDQUOT, "the recovery folder \"/r\" is over its disk quota."},
        {EROFS, "the recovery folder \"/r\" is read-only."},
        {EACCES, "the recovery folder \"/r\" is read-only."},
        {EFBIG, "the recovery folder \"/r\" takes no file as large as the copy"},
        {ENOMEM, "there is not enough memory to write the recovery copy."},
        {0, "Cannot save \"/r/1-2.klv\": it went wrong."},
    };
    for (const auto& c : cases) {
        // Each case passes the same message and only the error number differs. With 0 there is no
        // known reason to put into words, so the message itself has to appear, closed with a full
        // stop.
        const std::string str =
            RecoveryFailureText({"Cannot save \"/r/1-2.klv\": it went wrong", c.nErrno}, "/r");
        // rfind with position 0 can match only at the very start, so this checks how the text
        // begins without searching the rest.
        EXPECT_EQ(str.rfind("Unsaved work cannot be kept safe: ", 0), 0u) << str;
        EXPECT_NE(str.find(c.pszWords), std::string::npos) << str;
        EXPECT_NE(str.find("keeps trying"), std::string::npos) << str;
    }
}

// Which copies the start-up offers, and which temporary files it removes. A live editor holds
// the lock on its sidecar; pid and boot id say nothing (pids are reused, a pid of 0 or less
// named no one, an old boot's pid may run again). Another user's files are never touched: that
// user's live editor is a child process running as an unprivileged user.
TEST(RecoveryStore, TheSidecarsLockDecidesWhichCopiesAreOffered) {
    ScratchFolder dir;
    // Open to everyone, since the child running as another user has to reach its sidecar in here.
    fs::permissions(dir / "", fs::perms::all);
    const std::string strBoot = ReadBootId();
    const long nDead = DeadPid();
    enum class Hold { Free, HeldByUs, HeldByOtherUser };
    const struct {
        const char* stem;
        const char* boot;  // nullptr: this boot
        long nPid;
        // Says who has the sidecar locked while the store looks. It is independent of nPid and
        // boot, and the rows combine them so that they contradict each other.
        Hold hold;
        bool bOtherUser;
        bool bOffered;
        // Comes last and has a default, so that only the two rows without a sidecar need to give
        // it.
        bool bSidecar = true;
    } copies[] = {
        {"dead", nullptr, nDead, Hold::Free, false, true},
        {"pid-reused", nullptr, 1, Hold::Free, false, true},  // its pid runs, nobody holds it
        {"pid-zero", nullptr, 0, Hold::Free, false, true},
        {"pid-negative", nullptr, -7, Hold::Free, false, true},
        {"our-pid", nullptr, ::getpid(), Hold::Free, false, true},
        {"other-boot", "another-boot", 1, Hold::Free, false, true},
        {"live", nullptr, 1, Hold::HeldByUs, false, false},
        {"live-dead-pid", nullptr, nDead, Hold::HeldByUs, false, false},
        {"live-other-boot", "another-boot", nDead, Hold::HeldByUs, false, false},
        {"other-user-dead", nullptr, nDead, Hold::Free, true, false},
        {"other-user-live", nullptr, 1, Hold::HeldByOtherUser, true, false},
        {"no-sidecar", nullptr, 0, Hold::Free, false, true, false},
        {"other-user-no-sidecar", nullptr, 0, Hold::Free, true, false, false},
    };
    const bool bRoot = ::geteuid() == 0;
    CKalvettoDoc doc;
    MakeDoc(doc);
    const RecoverySnapshot snapshot = TakeRecoverySnapshot(doc);
    std::vector<int> locks;
    std::vector<pid_t> holders;
    for (const auto& c : copies) {
        // Giving files away takes root, so other users leave these rows out here and again when
        // the results are compared.
        if (c.bOtherUser && !bRoot)
            continue;
        const std::string strCopy = (dir / (std::string(c.stem) + ".klv")).string();
        const std::string strSidecar = (dir / (std::string(c.stem) + ".info")).string();
        // The files are written directly and not through a CRecoveryStore, which would choose the
        // name itself and hold the lock.
        WriteFileAtomically(strCopy, [&](CArchive& ar) { StoreRecoverySnapshot(ar, snapshot); });
        RecoverySidecar s;
        s.nPid = c.nPid;
        s.strBootId = c.boot ? c.boot : strBoot;
        s.strOriginalPath = c.stem;
        if (c.bSidecar)
            std::ofstream(strSidecar) << FormatRecoverySidecar(s);
        if (c.bOtherUser) {
            ASSERT_EQ(::chown(strCopy.c_str(), 65534, 65534), 0);
            if (c.bSidecar) {
                ASSERT_EQ(::chown(strSidecar.c_str(), 65534, 65534), 0);
            }
        }
        if (c.hold == Hold::HeldByUs) {
            // flock ties a lock to the opened file, not to the process. The store opens the
            // sidecar for itself and so meets this lock although the same process holds it. The
            // descriptor has to stay open until the search is done.
            const int fd = ::open(strSidecar.c_str(), O_RDONLY);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            locks.push_back(fd);
        } else if (c.hold == Hold::HeldByOtherUser) {
            // The flock command keeps the sidecar locked for as long as the sleep runs. The 30
            // seconds only bound how long it can linger; the child is ended at the bottom of the
            // test.
            const std::vector<std::string> args = {"setpriv", "--reuid=65534", "--regid=65534",
                                                   "--clear-groups", "--", "flock", strSidecar,
                                                   "sleep", "30"};
            std::vector<char*> argv;
            for (const std::string& str : args)
                argv.push_back(const_cast<char*>(str.c_str()));
            argv.push_back(nullptr);
            pid_t pid = 0;
            ASSERT_EQ(::posix_spawnp(&pid, "setpriv", nullptr, nullptr, argv.data(), environ), 0);
            holders.push_back(pid);
            // Until the child holds it.
            for (int i = 0; i < 300; ++i) {
                const int fd = ::open(strSidecar.c_str(), O_RDONLY);
                // A trial lock that does not wait: it fails once the child has its exclusive lock.
                // If it succeeds, the close below gives it up again so that the child can get in.
                // The loop tries for about 3 seconds, 300 times 10 ms.
                const bool bHeld = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
                ::close(fd);
                if (bHeld)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }
    if (!bRoot)
        std::cout << "not root: the other user's rows are left out\n";
    // Temporary files of our atomic writes: a dead writer's goes, a live one's stays, and so
    // does another user's.
    const auto temporary = [&](long nPid, const char* pszEnd) {
        std::string str = TemporaryNameTemplate("x.klv", nPid);
        // The last six characters are the template's placeholder. Other endings give separate
        // files for the same pid.
        str.replace(str.size() - 6, 6, pszEnd);
        std::ofstream(dir / str) << "half";
        return dir / str;
    };
    const fs::path deadTemp = temporary(nDead, "AbCdEf");
    // The parent of the test process stands for a writer that is still running.
    const fs::path liveTemp = temporary(::getppid(), "AbCdEf");
    const fs::path otherTemp = temporary(nDead, "GhIjKl");
    if (bRoot) {
        ASSERT_EQ(::chown(otherTemp.c_str(), 65534, 65534), 0);
    }

    CRecoveryStore store(dir.Str(), ::getpid(), 99);
    std::set<std::string> offered;
    for (const RecoveryEntry& e : store.FindOrphans())
        offered.insert(fs::path(e.strCopyPath).stem().string());
    for (const auto& c : copies) {
        if (c.bOtherUser && !bRoot)
            continue;
        EXPECT_EQ(offered.count(c.stem), c.bOffered ? 1u : 0u) << c.stem;
        // The search only lists. Every copy stays on disk, whether it was offered or not, and no
        // sidecar is removed or made.
        EXPECT_TRUE(fs::exists(dir / (std::string(c.stem) + ".klv"))) << c.stem;
        EXPECT_EQ(fs::exists(dir / (std::string(c.stem) + ".info")), c.bSidecar) << c.stem;
    }
    EXPECT_FALSE(fs::exists(deadTemp));
    EXPECT_TRUE(fs::exists(liveTemp));
    // Without root the file could not be given away. It is then just another temporary of our own
    // from a dead writer and has to be gone.
    EXPECT_EQ(fs::exists(otherTemp), bRoot);
    // The locks and the child had to last until the search was over; only now may they go.
    for (const int fd : locks)
        ::close(fd);
    for (const pid_t pid : holders) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
}

// A copy that holds more than the present memory budget allows is no damaged copy.
TEST(RecoveryStore, CheckCopyTellsTooLargeFromDamaged) {
    ScratchFolder dir;
    CKalvettoDoc doc;
    MakeDoc(doc);
    std::vector<BYTE> good;
    {
        CArchive ar(good);
        StoreRecoverySnapshot(ar, TakeRecoverySnapshot(doc));
        // Pushes out what the archive still buffers, so that good holds the whole copy before it
        // is measured and cut.
        ar.Flush();
    }
    // n must not exceed the size of good. The two cuts leave the last frame 3 bytes short and end
    // the data after 14 bytes.
    const auto cut = [&](std::size_t n) { return std::vector<BYTE>(good.begin(), good.begin() + n); };
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        // With 1,024 bytes even this small animation is over the budget, so the same bytes are
        // good in one case and too large in the next.
        std::uint64_t nBudget;
        RecoveryCopyCheck::Verdict verdict;
    } cases[] = {
        {"good", good, kDefaultMemoryBudget, RecoveryCopyCheck::Verdict::Good},
        {"too-large", good, 1024, RecoveryCopyCheck::Verdict::TooLarge},
        {"cut-in-a-frame", cut(good.size() - 3), kDefaultMemoryBudget,
         RecoveryCopyCheck::Verdict::Damaged},
        {"cut-in-the-header", cut(14), kDefaultMemoryBudget, RecoveryCopyCheck::Verdict::Damaged},
        {"empty", {}, kDefaultMemoryBudget, RecoveryCopyCheck::Verdict::Damaged},
    };
    const std::uint64_t nOldBudget = GetMemoryBudget();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string strPath = (dir / (std::string(c.name) + ".klv")).string();
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // when CheckCopy opens it.
        std::ofstream(strPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        SetMemoryBudget(c.nBudget);
        const RecoveryCopyCheck check = CRecoveryStore::CheckCopy({strPath, strPath + ".info", {}, false});
        // The budget is shared by the whole process, so it is put back at once and neither the
        // next case nor another test runs with this one.
        SetMemoryBudget(nOldBudget);
        EXPECT_EQ(check.verdict, c.verdict) << check.strReason;
        // A copy that is too large still tells its frame count and size, taken from the copy
        // itself since no sidecar was written. For a damaged one nothing is expected of them.
        if (c.verdict != RecoveryCopyCheck::Verdict::Damaged) {
            EXPECT_EQ(check.nFrames, 2);
            EXPECT_EQ(check.sizeFrame, CSize(17, 3));
        }
        if (c.verdict == RecoveryCopyCheck::Verdict::TooLarge) {
            EXPECT_NE(check.strReason.find("more than the"), std::string::npos) << check.strReason;
        }
    }
}
