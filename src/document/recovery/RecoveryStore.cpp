/*
 * Writes, finds, checks and removes the recovery copies of running and crashed editors, telling
 * the two apart by the locks on their sidecars. An editor's own copy starts in WriteCopy or Adopt,
 * which lock a sidecar before the copy appears under this process's name, and ends in RemoveCopy,
 * which deletes both files before letting the lock go. At start-up FindOrphans probes the sidecars
 * and hands out entries, and CheckCopy, LoadCopy, MoveAside, Discard and Adopt each work on one of
 * them. m_fdLock links the calls: the open descriptor is the lock, so closing it gives the copy
 * up.
 */
#include "document/recovery/RecoveryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "document/io/Archive.h"
#include "document/io/ArchiveFile.h"
#include "document/io/AtomicFile.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "document/OpenDocument.h"
#include "document/io/StaleTemporaries.h"

namespace fs = std::filesystem;

namespace {

constexpr char kCopyExt[] = ".klv";
constexpr char kSidecarExt[] = ".info";
constexpr char kDamagedFolder[] = "damaged";

// Returns at most the first 4096 bytes. A file that cannot be opened gives an empty string, since
// gcount is then 0.
std::string ReadSmallFile(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    std::string str;
    // A sidecar is a few lines; anything longer is not one.
    str.resize(4096);
    in.read(str.data(), static_cast<std::streamsize>(str.size()));
    str.resize(static_cast<std::size_t>(in.gcount()));
    return str;
}

[[noreturn]] void FailFs(const char* pszWhat, const std::string& strPath,
                         const std::error_code& ec) {
    throw CFileException(std::string(pszWhat) + " \"" + strPath + "\": " + ec.message(), strPath,
                         ec.value());
}

// "<pid>-<ms>" of a copy's name, or 0.
long PidOfName(const std::string& strStem) {
    // "4711-1700000000000" gives 4711. Without a dash the whole stem is parsed; text that is no
    // number, or one too large for long, makes stol throw and ends as 0.
    const std::size_t nDash = strStem.find('-');
    long nPid = 0;
    try {
        nPid = std::stol(strStem.substr(0, nDash));
    } catch (const std::exception&) {
        return 0;
    }
    return nPid;
}

// Ours to judge: a plain file of this user.
bool IsOwnFile(const std::string& strPath) {
    struct stat st {};
    // lstat looks at the link itself, so a symbolic link fails S_ISREG even when it points to a
    // file of this user.
    return ::lstat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// The reason is stored before the throw, so that the catch in CheckCopy keeps it instead of the
// exception's own text.
[[noreturn]] void Damaged(RecoveryCopyCheck& check, const char* pszWhy) {
    check.strReason = pszWhy;
    throw CArchiveException(CArchiveException::Cause::BadFormat);
}

}  // namespace

// Tests the lock by trying for a shared one, which conflicts with the writer's exclusive lock but
// not with another process probing at the same time. The probe's lock ends with its close, so Free
// describes only the moment of the call.
SidecarHold ProbeSidecar(const std::string& strPath) {
    // The writer replaces its sidecar by a new file that it locked first: a free lock on a
    // file that is no longer the one at the path says nothing, so look again.
    for (int nTry = 0; nTry < 8; ++nTry) {
        // O_NOFOLLOW makes a symbolic link fail to open, which ends as NotOurs, and O_NONBLOCK
        // keeps a FIFO at this path from stalling the open.
        const int fd = ::open(strPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno == ENOENT ? SidecarHold::Missing : SidecarHold::NotOurs;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(fd);
            return SidecarHold::NotOurs;
        }
        // Any failure of flock counts as Held, so that in doubt the copy is left alone.
        if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
            ::close(fd);
            return SidecarHold::Held;
        }
        struct stat now {};
        // Inode and device tell whether the path still names the file that was locked. If the
        // sidecar was removed meanwhile, stat fails and the next round's open reports Missing.
        const bool bSame = ::stat(strPath.c_str(), &now) == 0 && now.st_ino == st.st_ino &&
                           now.st_dev == st.st_dev;
        ::close(fd);
        if (bSame)
            return SidecarHold::Free;
    }
    // The file at the path changed on every try, which points to a writer at work.
    return SidecarHold::Held;
}

std::string ReadBootId() {
    std::string str = ReadSmallFile("/proc/sys/kernel/random/boot_id");
    while (!str.empty() && (str.back() == '\n' || str.back() == ' '))
        str.pop_back();
    return str;
}

CRecoveryStore::CRecoveryStore(std::string strFolder, long nPid, std::int64_t nStartMs)
    : m_strFolder(std::move(strFolder)), m_nPid(nPid), m_strBootId(ReadBootId()) {
    // Only names are made here, nothing in the folder: pid 4711 started at 1700000000000 gets
    // "4711-1700000000000.klv" and "4711-1700000000000.info".
    const std::string strStem =
        m_strFolder + "/" + std::to_string(nPid) + "-" + std::to_string(nStartMs);
    m_strCopyPath = strStem + kCopyExt;
    m_strSidecarPath = strStem + kSidecarExt;
}

CRecoveryStore::~CRecoveryStore() {
    if (m_fdLock >= 0)
        ::close(m_fdLock);
}

void CRecoveryStore::MakeFolder() const {
    std::error_code ec;
    // The copies are the user's drawings: others on the machine need not read them.
    if (fs::create_directories(m_strFolder, ec)) {
        // create_directories returns true only when it made the folder, so an existing one keeps
        // its mode. The separate ecMode keeps a failed permissions call from being reported as a
        // failure to make the folder.
        std::error_code ecMode;
        fs::permissions(m_strFolder, fs::perms::owner_all, ecMode);
    }
    if (ec)
        FailFs("Cannot make the folder", m_strFolder, ec);
}

std::vector<RecoveryEntry> CRecoveryStore::FindOrphans() const {
    std::vector<RecoveryEntry> entries;
    std::error_code ec;
    if (!fs::is_directory(m_strFolder, ec))
        return entries;
    SweepStaleTemporariesOfAnyTarget(m_strFolder);
    for (const auto& e : fs::directory_iterator(m_strFolder, ec)) {
        const fs::path& path = e.path();
        if (path.extension() != kCopyExt || path.filename().string().starts_with('.') ||
            path.string() == m_strCopyPath || !IsOwnFile(path.string()))
            continue;
        RecoveryEntry entry;
        entry.strCopyPath = path.string();
        // stem drops only the last extension, so the copy and its sidecar share everything before
        // it.
        entry.strSidecarPath = (path.parent_path() / path.stem()).string() + kSidecarExt;
        // A live editor locks its sidecar before its first copy: without one, or with its lock
        // free, the copy is a crash's, whatever pid or boot it names.
        const SidecarHold hold = ProbeSidecar(entry.strSidecarPath);
        if (hold == SidecarHold::Held || hold == SidecarHold::NotOurs)
            continue;
        // With a missing sidecar the && stops before reading; the entry is still listed, with what
        // the copy's name and time tell.
        entry.bSidecarRead = hold == SidecarHold::Free &&
                             ParseRecoverySidecar(ReadSmallFile(entry.strSidecarPath), entry.sidecar);
        if (!entry.bSidecarRead) {
            // A parse that failed may already have filled some fields, so they are cleared before
            // the substitutes go in.
            entry.sidecar = {};
            entry.sidecar.nPid = PidOfName(path.stem().string());
            struct stat st {};
            if (::stat(entry.strCopyPath.c_str(), &st) == 0)
                entry.sidecar.nTime = st.st_mtime;
        }
        entries.push_back(std::move(entry));
    }
    // Sidecars left without their copy describe nothing.
    for (const auto& e : fs::directory_iterator(m_strFolder, ec)) {
        const fs::path& path = e.path();
        // An editor that has locked its sidecar but not yet written its first copy looks the same
        // from the names alone; the probe finds its lock and spares the file.
        if (path.extension() == kSidecarExt && path.string() != m_strSidecarPath &&
            !fs::exists(path.parent_path() / (path.stem().string() + kCopyExt), ec) &&
            ProbeSidecar(path.string()) == SidecarHold::Free)
            fs::remove(path, ec);
    }
    std::sort(entries.begin(), entries.end(), [](const RecoveryEntry& a, const RecoveryEntry& b) {
        return a.sidecar.nTime < b.sidecar.nTime;
    });
    return entries;
}

RecoveryCopyCheck CRecoveryStore::CheckCopy(const RecoveryEntry& entry) {
    RecoveryCopyCheck check;
    try {
        CFile file(entry.strCopyPath, CFile::OpenMode::Read);
        CArchive ar(file, CArchive::Mode::Load);
        // Copies are written as version 001 (document/DocumentSerialize.cpp): raw frames, so
        // that the records' lengths tell everything but the pixels.
        if (ar.ReadString() != "KALVETTO001")
            Damaged(check, "it is not a recovery copy");
        const WORD wCount = ar.ReadWord();
        const WORD wWidth = ar.ReadWord();
        const WORD wHeight = ar.ReadWord();
        ar.ReadWord();
        if (wWidth == 0 || wHeight == 0)
            Damaged(check, "its frame size is 0");
        check.nFrames = wCount;
        check.sizeFrame = CSize(wWidth, wHeight);
        // Each record is a word, a length and that many bytes. The length may exceed what the
        // pixels need but not fall below it, and it is compared with the bytes left before the
        // seek relies on it.
        const std::uint64_t nFrameBytes = GetFrameByteSize(check.sizeFrame);
        for (unsigned i = 0; i < wCount; ++i) {
            ar.ReadWord();
            const DWORD dwBlock = ar.ReadDWord();
            if (dwBlock < nFrameBytes || dwBlock > ar.GetBytesLeft())
                Damaged(check, "it ends inside a frame");
            ar.Seek(ar.GetPosition() + dwBlock);
        }
    } catch (const std::exception& e) {
        // An empty reason means that the exception came from reading, for instance from a file
        // that ends early, and not from Damaged.
        if (check.strReason.empty())
            check.strReason = e.what();
        check.verdict = RecoveryCopyCheck::Verdict::Damaged;
        return check;
    }
    try {
        // A copy without frames is budgeted as one frame. When the budget refuses, the count and
        // size read above stay in the result beside the TooLarge verdict.
        CheckMemoryBudget(std::max(check.nFrames, 1), check.sizeFrame);
        check.verdict = RecoveryCopyCheck::Verdict::Good;
    } catch (const CMemoryBudgetException& e) {
        check.verdict = RecoveryCopyCheck::Verdict::TooLarge;
        check.strReason = e.what();
    }
    return check;
}

void CRecoveryStore::LoadCopy(const RecoveryEntry& entry, CKalvettoDoc& doc) {
    CFile file(entry.strCopyPath, CFile::OpenMode::Read);
    CArchive ar(file, CArchive::Mode::Load);
    LoadDocument(doc, ar);
}

std::string CRecoveryStore::MoveAside(const RecoveryEntry& entry) const {
    const fs::path folder = fs::path(m_strFolder) / kDamagedFolder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        FailFs("Cannot make the folder", folder.string(), ec);
    const fs::path copy = folder / fs::path(entry.strCopyPath).filename();
    // The copy goes first and must succeed. A failed move of the sidecar is ignored, since the
    // entry may not have one. FindOrphans does not descend into subfolders, so a copy moved here
    // is not listed again.
    fs::rename(entry.strCopyPath, copy, ec);
    if (ec)
        FailFs("Cannot move", entry.strCopyPath, ec);
    fs::rename(entry.strSidecarPath, folder / fs::path(entry.strSidecarPath).filename(), ec);
    return copy.string();
}

void CRecoveryStore::Discard(const RecoveryEntry& entry) {
    std::error_code ec;
    // Copy first: if the process dies between the two, a sidecar without a copy remains, which the
    // next FindOrphans sweeps away.
    fs::remove(entry.strCopyPath, ec);
    fs::remove(entry.strSidecarPath, ec);
}

RecoverySidecar CRecoveryStore::MakeSidecar(const RecoverySnapshot& snapshot) const {
    RecoverySidecar s;
    s.strOriginalPath = snapshot.strOriginalPath;
    s.format = snapshot.format;
    // The time is that of this call, so WriteCopy's second sidecar is dated after its copy was
    // written.
    s.nTime = std::chrono::duration_cast<std::chrono::seconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    s.nPid = m_nPid;
    s.strBootId = m_strBootId;
    s.nFrames = static_cast<int>(snapshot.frames.size());
    s.sizeFrame = snapshot.sizeFrame;
    return s;
}

void CRecoveryStore::WriteSidecar(const RecoverySidecar& sidecar) {
    CAtomicFile file(m_strSidecarPath);
    {
        // The inner scope ends the archive, with its bytes flushed, before Finish is called on the
        // file beneath it.
        CArchive ar(file.GetFile(), CArchive::Mode::Store);
        const std::string str = FormatRecoverySidecar(sidecar);
        ar.Write(str.data(), str.size());
        ar.Flush();
    }
    file.Finish();
    // A flock belongs to the open file, not to its name, so it stays in force when the temporary
    // file takes the sidecar's path. The separate descriptor keeps it held after the CAtomicFile
    // is gone.
    const int fd = ::open(file.GetTemporaryPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved first because close may overwrite it.
        const int nErr = errno;
        if (fd >= 0)
            ::close(fd);
        throw CFileException("Cannot lock \"" + m_strSidecarPath + "\": " +
                                 std::error_code(nErr, std::generic_category()).message(),
                             m_strSidecarPath, nErr);
    }
    try {
        file.Commit();
    } catch (...) {
        ::close(fd);
        throw;
    }
    // The old lock is dropped only after the new, locked file is in place, so the path never shows
    // an unlocked sidecar in between.
    if (m_fdLock >= 0)
        ::close(m_fdLock);
    m_fdLock = fd;
}

void CRecoveryStore::Adopt(const RecoveryEntry& entry) {
    MakeFolder();
    // The original path, format and time carry over; only the pid and boot id become this
    // process's.
    RecoverySidecar sidecar = entry.sidecar;
    sidecar.nPid = m_nPid;
    sidecar.strBootId = m_strBootId;
    // Claimed before the copy moves: a crash in between leaves the orphan where it was.
    WriteSidecar(sidecar);
    std::error_code ec;
    fs::rename(entry.strCopyPath, m_strCopyPath, ec);
    if (ec)
        FailFs("Cannot move", entry.strCopyPath, ec);
    // By now the old sidecar describes no copy, so a failed removal does no more than leave it for
    // a later sweep.
    fs::remove(entry.strSidecarPath, ec);
}

void CRecoveryStore::WriteCopy(const RecoverySnapshot& snapshot) {
    MakeFolder();
    // The lock comes before the first copy, so that no copy of a live editor is ever free.
    if (m_fdLock < 0)
        WriteSidecar(MakeSidecar(snapshot));
    WriteFileAtomically(m_strCopyPath,
                        [&](CArchive& ar) { StoreRecoverySnapshot(ar, snapshot); });
    // Written again on every call, because the time, frame count and size may differ from the last
    // copy's. A crash just before this line leaves the new copy with the earlier sidecar.
    WriteSidecar(MakeSidecar(snapshot));
}

void CRecoveryStore::RemoveCopy() {
    std::error_code ec;
    // Both files go while the lock is still held, so no other editor can take the copy for an
    // orphan during the removal.
    fs::remove(m_strCopyPath, ec);
    fs::remove(m_strSidecarPath, ec);
    if (m_fdLock >= 0)
        ::close(m_fdLock);
    // With -1 the next WriteCopy locks a new sidecar before it writes a copy.
    m_fdLock = -1;
}
