/*
 * Carries a set of files from memory to their final names in stages. Write() encodes on the
 * caller's thread and queues the bytes; CreateFiles() drains the queue on a single thread,
 * recording each temporary's name in its target. Commit() joins that thread before it reads those
 * names, writes a journal for each folder and only then renames. The queue, its byte count, the
 * stop flag and the first failure are shared under m_mutex, and m_changed wakes both sides.
 * RollForwardSeries() replays the journals of dead processes when a new series is constructed.
 */
#include "document/io/AtomicFileSeries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "document/io/ArchiveFile.h"
#include "document/io/SeriesJournal.h"
#include "document/io/StaleTemporaries.h"

namespace {

// Encoded files waiting for the creating thread; writers wait beyond this.
constexpr std::size_t kMaxPendingBytes = 64u << 20;
// A journal names at most every file of a series twice over.
constexpr std::size_t kMaxJournalBytes = 64u << 20;

// Shared by every series in the process and read without a lock, so it must not be changed while a
// commit runs.
void (*g_renameHook)(std::size_t) = nullptr;

[[noreturn]] void Fail(const std::string& strPath, int nErrno) {
    throw CFileException("Cannot save \"" + strPath + "\": " + std::strerror(nErrno), strPath,
                         nErrno);
}

std::string NameOf(const std::string& strPath) {
    const std::size_t nSlash = strPath.find_last_of('/');
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

class CFolder {
  public:
    // A failed open is not reported here: Get() is then negative and errno still holds the reason,
    // which callers must read before another call changes it.
    explicit CFolder(const std::string& strFolder)
        : m_fd(::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    CFolder(const CFolder&) = delete;
    CFolder& operator=(const CFolder&) = delete;
    ~CFolder() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }

  private:
    int m_fd;
};

// Throws the errno value as a plain int, because only the caller knows which target to name. A
// short write moves nDone on: with 10 bytes and 6 taken, the next call offers 4 from offset 6.
void WriteAllTo(int fd, const std::vector<BYTE>& bytes) {
    std::size_t nDone = 0;
    while (nDone < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + nDone, bytes.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw errno;
        if (n == 0)
            throw ENOSPC;
        nDone += static_cast<std::size_t>(n);
    }
}

}  // namespace

CAtomicFileSeries::CAtomicFileSeries(std::vector<std::string> targets) {
    std::set<std::string> folders;
    for (std::string& strTarget : targets) {
        const CSaveTarget target = CheckSaveTarget(strTarget);
        const std::string strFolder = FolderOfPath(target.strWritePath);
        // What a killed series left is finished before this one writes a byte.
        if (folders.insert(strFolder).second)
            RollForwardSeries(strFolder);
        // Creating and renaming entries in a folder needs both write and search permission on it.
        // Testing now makes the series fail before anything is encoded.
        if (::access(strFolder.c_str(), W_OK | X_OK) != 0)
            Fail(strTarget, errno);
        m_targets.push_back(
            {std::move(strTarget), strFolder, NameOf(target.strWritePath), target.nMode, {}});
    }
}

CAtomicFileSeries::~CAtomicFileSeries() {
    {
        const std::lock_guard lock(m_mutex);
        // Files still queued are dropped, as nobody will commit them; otherwise the creating
        // thread would write them all out before it stopped. The one it already holds is finished.
        m_pending.clear();
    }
    StopCreating();
    if (!m_bCommitted)
        RemoveTemporaries();
}

// Call only after StopCreating(), since the names are touched without the lock. Clearing each name
// makes a second call do nothing, which happens when a failed Commit() is followed by the
// destructor.
void CAtomicFileSeries::RemoveTemporaries() {
    for (Target& t : m_targets) {
        if (!t.strTempName.empty())
            ::unlink((t.strFolder + "/" + t.strTempName).c_str());
        t.strTempName.clear();
    }
}

void CAtomicFileSeries::Write(std::size_t i, const std::function<void(CArchive&)>& write) {
    if (i >= m_targets.size())
        throw std::out_of_range("no such file in the series");
    // Fails early, before the work of encoding a file that could no longer be committed. The
    // encoding below runs without the lock, so that writers do not hold each other up.
    RethrowFailure();
    std::vector<BYTE> bytes;
    {
        CArchive ar(bytes);
        write(ar);
        ar.Flush();
    }
    std::unique_lock lock(m_mutex);
    // With 40 MiB pending, a 30 MiB file waits, as 70 exceeds 64. An 80 MiB file could never fit,
    // so it is let in once nothing is pending; without that case its writer would wait for ever. A
    // failure also ends the wait.
    m_changed.wait(lock, [&] {
        return m_failure || m_nPendingBytes == 0 ||
               m_nPendingBytes + bytes.size() <= kMaxPendingBytes;
    });
    if (m_failure)
        std::rethrow_exception(m_failure);
    // Tested under the lock, so that two first writers cannot both start a thread.
    if (!m_creator.joinable())
        m_creator = std::thread(&CAtomicFileSeries::CreateFiles, this);
    m_nPendingBytes += bytes.size();
    m_pending.push_back({i, std::move(bytes)});
    m_changed.notify_all();
}

// Replaces any earlier list rather than adding to it. It takes no lock, so it must not run at the
// same time as Commit().
void CAtomicFileSeries::RemoveOnCommit(std::vector<std::string> paths) {
    m_removals = std::move(paths);
}

// The one thread that makes files in the folders: it takes encoded files in turn and writes
// each under a new temporary name, without syncing (the commit syncs them all at once).
void CAtomicFileSeries::CreateFiles() {
    const long nPid = static_cast<long>(::getpid());
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_pending.empty() || m_bStopping; });
        // An empty queue here means a stop was asked for. Testing the queue and not the flag lets
        // files queued before the stop still be written.
        if (m_pending.empty())
            return;
        Pending job = std::move(m_pending.front());
        m_pending.pop_front();
        // The reference stays valid without the lock because m_targets does not grow after
        // construction. Of its fields only strTempName changes later, and this thread touches that
        // one under the lock.
        const Target& t = m_targets[job.i];
        lock.unlock();

        std::string strTemp = t.strFolder + "/" + TemporaryNameTemplate(t.strName, nPid);
        // mkostemp() fills in the template inside strTemp itself, so from here strTemp is the real
        // path. It creates the file for its owner alone; the target's mode is set just below.
        const int fd = ::mkostemp(strTemp.data(), O_CLOEXEC);
        int nErrno = fd < 0 ? errno : 0;
        if (fd >= 0) {
            ::fchmod(fd, static_cast<mode_t>(t.nMode));
            try {
                WriteAllTo(fd, job.bytes);
            } catch (int nWriteErrno) {
                nErrno = nWriteErrno;
            }
            // An error first reported by close() still counts, but it must not hide an earlier
            // write error.
            if (::close(fd) != 0 && nErrno == 0 && errno != EINTR)
                nErrno = errno;
            if (nErrno != 0)
                ::unlink(strTemp.c_str());
        }

        lock.lock();
        // Subtracted only now, so that the bytes being written count towards the limit along with
        // those still queued.
        m_nPendingBytes -= job.bytes.size();
        if (nErrno != 0) {
            if (!m_failure)
                m_failure = std::make_exception_ptr(CFileException(
                    "Cannot save \"" + t.strTarget + "\": " + std::strerror(nErrno), t.strTarget,
                    nErrno));
            // This thread ends here and nothing would drain the queue again. Waiting writers wake,
            // find m_failure and throw it.
            m_pending.clear();
            m_nPendingBytes = 0;
            m_changed.notify_all();
            return;
        }
        // A file written again replaces its earlier temporary.
        std::string& strTempName = m_targets[job.i].strTempName;
        if (!strTempName.empty())
            ::unlink((t.strFolder + "/" + strTempName).c_str());
        // Recorded only once the file is completely written, so a name in a target always stands
        // for a whole file.
        strTempName = NameOf(strTemp);
        m_changed.notify_all();
    }
}

void CAtomicFileSeries::StopCreating() {
    {
        const std::lock_guard lock(m_mutex);
        m_bStopping = true;
        m_changed.notify_all();
    }
    // Joined with the mutex released: the thread needs it to finish its last file, and holding it
    // would deadlock.
    if (m_creator.joinable())
        m_creator.join();
}

void CAtomicFileSeries::RethrowFailure() {
    const std::lock_guard lock(m_mutex);
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void CAtomicFileSeries::Commit() {
    std::vector<std::string> journals;
    try {
        StopCreating();  // after the files still waiting are made
        RethrowFailure();
        // The last step that can still be undone. If it throws, the temporaries go and no target
        // has been touched.
        journals = WriteJournals();
    } catch (...) {
        RemoveTemporaries();
        throw;
    }
    // From here the series is committed: a failure leaves the journals and the temporaries,
    // and the next series into their folders finishes it.
    m_bCommitted = true;
    std::size_t nRename = 0;
    for (const Target& t : m_targets) {
        if (g_renameHook)
            g_renameHook(nRename);
        ++nRename;
        if (::rename((t.strFolder + "/" + t.strTempName).c_str(),
                     (t.strFolder + "/" + t.strName).c_str()) != 0)
            Fail(t.strTarget, errno);
    }
    for (const std::string& strPath : m_removals) {
        // lstat() does not follow links, so a name that is now a link or a folder is left alone,
        // and one already gone is passed over.
        struct stat st {};
        if (::lstat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(strPath.c_str());
    }
    std::map<std::string, std::vector<std::string>> namesInFolder;
    for (const Target& t : m_targets)
        namesInFolder[t.strFolder].push_back(t.strName);
    for (const std::string& strJournal : journals) {
        // The folder is synced before its journal is unlinked. In the other order a power cut
        // could keep the loss of the journal but not the renames it describes.
        const CFolder folder(FolderOfPath(strJournal));
        if (folder.Get() >= 0)
            ::fsync(folder.Get());
        ::unlink(strJournal.c_str());
    }
    for (const auto& [strFolder, names] : namesInFolder)
        SweepStaleTemporaries(strFolder, names);
}

std::vector<std::string> CAtomicFileSeries::WriteJournals() const {
    // Every file must be complete before the first one replaces anything.
    std::map<std::string, std::vector<SeriesJournalEntry>> journals;
    std::map<std::string, std::string> firstTargetIn;  // what a failure in a folder names
    for (const Target& t : m_targets) {
        // Also stops a commit that follows a failed one, as RemoveTemporaries() has cleared the
        // names.
        if (t.strTempName.empty())
            throw CFileException("Cannot save \"" + t.strTarget + "\": the file was never written",
                                 t.strTarget, ENOENT);
        journals[t.strFolder].push_back({t.strTempName, t.strName});
        firstTargetIn.emplace(t.strFolder, t.strTarget);
    }
    for (const std::string& strPath : m_removals) {
        // An empty temporary name marks a removal; RollForwardSeries() tells the two kinds of
        // entry apart by it.
        journals[FolderOfPath(strPath)].push_back({{}, NameOf(strPath)});
        // emplace() keeps the first path given for a folder, so a folder that holds only removals
        // still has one to name.
        firstTargetIn.emplace(FolderOfPath(strPath), strPath);
    }
    // One sync of each file system makes every temporary durable; then each folder's journal,
    // and the folder that holds it, before the first rename.
    std::vector<std::string> paths;
    try {
        for (const auto& [strFolder, entries] : journals) {
            const std::string& strFailPath = firstTargetIn[strFolder];
            const CFolder folder(strFolder);
            // syncfs() comes before the journal is written: a journal that survived a crash
            // without its temporaries' data would rename incomplete files into place.
            if (folder.Get() < 0 || ::syncfs(folder.Get()) != 0)
                Fail(strFailPath, errno);
            // Added to the list before the folder is synced, so that a failed fsync() removes this
            // journal too.
            paths.push_back(WriteSeriesJournal(strFolder, entries, strFailPath));
            if (::fsync(folder.Get()) != 0)
                Fail(strFailPath, errno);
        }
    } catch (...) {
        for (const std::string& strPath : paths)
            ::unlink(strPath.c_str());
        throw;
    }
    return paths;
}

int RollForwardSeries(const std::string& strFolder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(strFolder.c_str()), ::closedir);
    if (!dir)
        return 0;
    const int fdDir = ::dirfd(dir.get());
    // Names are gathered first and handled after the scan, because the handling renames and
    // unlinks entries in the folder being read.
    std::vector<std::string> journals;
    while (const dirent* pEntry = ::readdir(dir.get())) {
        long nPid = 0;
        if (ParseJournalName(pEntry->d_name, nPid) && nPid != static_cast<long>(::getpid()) &&
            !IsProcessAlive(nPid))
            journals.emplace_back(pEntry->d_name);
    }
    int nFinished = 0;
    for (const std::string& strJournal : journals) {
        struct stat st {};
        // Acts only on a regular file owned by the effective user and no larger than the limit,
        // since its contents decide what is renamed and removed. Others are skipped and stay in
        // the folder.
        if (::fstatat(fdDir, strJournal.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
            static_cast<std::uint64_t>(st.st_size) > kMaxJournalBytes)
            continue;
        std::ifstream in(strFolder + "/" + strJournal, std::ios::binary);
        const std::string strBytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
        std::vector<SeriesJournalEntry> entries;
        // A journal that is not whole was being written when its writer died: no rename had
        // begun, and its temporaries are swept as any other.
        if (ParseSeriesJournal(strBytes, entries)) {
            // When no temporary is left every rename was done, and so were the removals that
            // followed them: a file of a removed name is then someone's new file.
            bool bRenamesLeft = false;
            for (const SeriesJournalEntry& e : entries) {
                std::string strTag;
                long nPid = 0;
                struct stat stTemp {};
                // A temporary that is missing was already renamed. With three files and a writer
                // killed after the first rename, entry 0 is skipped and entries 1 and 2 are
                // renamed now. The name must also parse as a temporary's, so a journal cannot move
                // an arbitrary file.
                if (e.strTempName.empty() || !ParseTemporaryName(e.strTempName, strTag, nPid) ||
                    ::fstatat(fdDir, e.strTempName.c_str(), &stTemp, AT_SYMLINK_NOFOLLOW) != 0 ||
                    !S_ISREG(stTemp.st_mode) || stTemp.st_uid != ::geteuid())
                    continue;
                bRenamesLeft = true;
                ::renameat(fdDir, e.strTempName.c_str(), fdDir, e.strFinalName.c_str());
            }
            for (const SeriesJournalEntry& e : entries) {
                struct stat stOld {};
                if (bRenamesLeft && e.strTempName.empty() &&
                    ::fstatat(fdDir, e.strFinalName.c_str(), &stOld, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISREG(stOld.st_mode))
                    ::unlinkat(fdDir, e.strFinalName.c_str(), 0);
            }
            ::fsync(fdDir);
            // Counts each journal that parsed, even if it had no renames left; one that did not
            // parse is unlinked below without being counted.
            ++nFinished;
        }
        ::unlinkat(fdDir, strJournal.c_str(), 0);
    }
    return nFinished;
}

void SetSeriesRenameHook(void (*hook)(std::size_t)) {
    g_renameHook = hook;
}
