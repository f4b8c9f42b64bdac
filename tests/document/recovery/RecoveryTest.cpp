// The autosave and recovery: the schedule on a fake clock, the sidecar, the recovery folder and
// the service that writes copies on its worker thread.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/KalvettoDoc.h"
#include "document/io/StaleTemporaries.h"
#include "document/recovery/RecoveryService.h"
#include "document/recovery/RecoveryStore.h"

namespace fs = std::filesystem;

namespace {

class FakeClock : public IRecoveryClock {
  public:
    std::int64_t NowMs() const override { return nNow; }
    std::int64_t nNow = 0;
};

struct Tick {
    std::int64_t nMs;
    int nChange;  // the document's change count at that tick
    bool bModified;
    bool bGesture;
    bool bDue;
};

struct ScheduleCase {
    const char* name;
    std::int64_t nIntervalMs;
    std::vector<Tick> ticks;  // a due tick is followed by its copy
};

void PrintTo(const ScheduleCase& c, std::ostream* os) {
    *os << c.name;
}

class AutosaveSchedule : public testing::TestWithParam<ScheduleCase> {};

long DeadPid() {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string strTemplate = (fs::temp_directory_path() / "kalvetto-rec-XXXXXX").string();
        m_path = ::mkdtemp(strTemplate.data());
    }
    ~ScratchFolder() { fs::remove_all(m_path); }
    fs::path operator/(const std::string& str) const { return m_path / str; }
    std::string Str() const { return m_path.string(); }

  private:
    fs::path m_path;
};

// Two 17 × 3 frames, a black pixel at (i, i) in frame i, times 4 and 0, modified.
void MakeDoc(CKalvettoDoc& doc) {
    doc.SetFrameSize(CSize(17, 3));
    for (int i = 0; i < 2; ++i) {
        doc.AddFrame();
        BitmapData& d = *doc.GetFrameBitmap(i)->Data();
        d.MonoRow(i)[0] &= static_cast<BYTE>(~(0x80u >> i));
    }
    doc.SetFrameTime(0, 4);
    doc.SetPathName("/somewhere/walk.klv");
    doc.SetDocumentFormat(DocumentFormat::Klv001);
}

bool IsBlack(CKalvettoDoc& doc, int nFrame, int x, int y) {
    const BitmapData& d = *doc.GetFrameBitmap(nFrame)->Data();
    return (d.MonoRow(y)[x >> 3] & (0x80u >> (x & 7))) == 0;
}

}  // namespace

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
                         ticks.push_back({60000, 61, true, false, true});
                         ticks.push_back({61000, 62, true, false, false});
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
    RecoverySnapshot snapshot;
    TakeRecoverySnapshot(doc, snapshot);
    CRecoveryStore(dir.Str(), nDead, 1000).WriteCopy(snapshot);
    // A live process's copy (pid 1 always runs) and a dead writer's temporary file beside it.
    CRecoveryStore(dir.Str(), 1, 2000).WriteCopy(snapshot);
    std::string strStale = TemporaryNameTemplate("x.klv", nDead);
    strStale.replace(strStale.find("XXXXXX"), 6, "AbCdEf");
    std::ofstream(dir / strStale) << "half";

    CRecoveryStore store(dir.Str(), ::getpid(), 3000);
    const std::vector<RecoveryEntry> orphans = store.FindOrphans();
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].strCopyPath, (dir / (std::to_string(nDead) + "-1000.klv")).string());
    EXPECT_TRUE(orphans[0].bSidecarRead);
    EXPECT_EQ(orphans[0].sidecar.strOriginalPath, "/somewhere/walk.klv");
    EXPECT_EQ(orphans[0].sidecar.nFrames, 2);
    EXPECT_FALSE(fs::exists(dir / strStale));

    CKalvettoDoc back;
    CRecoveryStore::LoadCopy(orphans[0], back);
    ASSERT_EQ(back.GetFrameCount(), 2);
    EXPECT_EQ(back.GetFrameSize(), CSize(17, 3));
    EXPECT_EQ(back.GetFrameTime(0), 4);
    for (int i = 0; i < 2; ++i) {
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 17; ++x)
                EXPECT_EQ(IsBlack(back, i, x, y), x == i && y == i) << i << " " << x << "," << y;
        }
    }

    // Adopted, it is this process's copy and no orphan any more.
    store.Adopt(orphans[0], store.MakeSidecar(snapshot));
    EXPECT_TRUE(fs::exists(store.GetCopyPath()));
    EXPECT_FALSE(fs::exists(orphans[0].strCopyPath));
    EXPECT_TRUE(store.FindOrphans().empty());
    store.RemoveCopy();
    EXPECT_FALSE(fs::exists(store.GetCopyPath()));
    EXPECT_FALSE(fs::exists(store.GetSidecarPath()));
}

TEST(RecoveryStore, ADamagedCopyIsMovedAsideNotDeleted) {
    ScratchFolder dir;
    const std::string strStem = std::to_string(DeadPid()) + "-5";
    std::ofstream(dir / (strStem + ".klv")) << "KALVETTO001 but cut";
    CRecoveryStore store(dir.Str(), ::getpid(), 6);
    const auto orphans = store.FindOrphans();
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_FALSE(orphans[0].bSidecarRead);  // no sidecar: the name and the file still tell
    CKalvettoDoc doc;
    EXPECT_ANY_THROW(CRecoveryStore::LoadCopy(orphans[0], doc));
    const std::string strAside = store.MoveAside(orphans[0]);
    EXPECT_EQ(strAside, (dir / "damaged" / (strStem + ".klv")).string());
    EXPECT_TRUE(fs::exists(strAside));
    EXPECT_TRUE(store.FindOrphans().empty());
}

TEST(RecoveryService, WritesTheCopyOnItsThreadAndForgetsItAfterSave) {
    ScratchFolder dir;
    FakeClock clock;
    CKalvettoDoc doc;
    MakeDoc(doc);
    CRecoveryStore store(dir.Str(), ::getpid(), 7);
    CRecoveryService service(doc, clock, store, 60000);
    service.Tick(false);
    clock.nNow = 2000;
    service.Tick(false);
    service.WaitIdle();
    ASSERT_EQ(service.GetWriteCount(), 1) << service.GetLastError();
    CKalvettoDoc back;
    CRecoveryStore::LoadCopy({store.GetCopyPath(), store.GetSidecarPath(), {}, false}, back);
    EXPECT_EQ(back.GetFrameCount(), 2);
    EXPECT_TRUE(IsBlack(back, 1, 1, 1));

    // Saved: the copy goes, and nothing more is written.
    doc.SetModifiedFlag(false);
    service.Forget();
    clock.nNow = 90000;
    service.Tick(false);
    service.WaitIdle();
    EXPECT_EQ(service.GetWriteCount(), 1);
    EXPECT_FALSE(fs::exists(store.GetCopyPath()));
    EXPECT_FALSE(fs::exists(store.GetSidecarPath()));
}

TEST(RecoveryService, AFailedWriteIsReportedAndKeepsTheEditorGoing) {
    ScratchFolder dir;
    std::ofstream(dir / "file") << "a file where the folder should be";
    FakeClock clock;
    CKalvettoDoc doc;
    MakeDoc(doc);
    CRecoveryStore store((dir / "file" / "recovery").string(), ::getpid(), 8);
    CRecoveryService service(doc, clock, store, 60000);
    service.Tick(false);
    clock.nNow = 3000;
    service.Tick(false);
    service.WaitIdle();
    EXPECT_EQ(service.GetWriteCount(), 0);
    EXPECT_NE(service.GetLastError().find("recovery"), std::string::npos) << service.GetLastError();
}

TEST(RecoveryService, ACopyAskedForJustBeforeASaveDoesNotOutliveIt) {
    ScratchFolder dir;
    FakeClock clock;
    CKalvettoDoc doc;
    MakeDoc(doc);
    CRecoveryStore store(dir.Str(), ::getpid(), 9);
    CRecoveryService service(doc, clock, store, 60000);
    for (int i = 0; i < 20; ++i) {
        doc.SetModifiedFlag(true);
        service.Tick(false);
        clock.nNow += 2000;
        service.Tick(false);  // due: written now or soon on the worker
        service.Forget();     // saved meanwhile
        service.WaitIdle();
        EXPECT_FALSE(fs::exists(store.GetCopyPath())) << i;
        EXPECT_FALSE(fs::exists(store.GetSidecarPath())) << i;
    }
}
