#include "document/recovery/RecoveryStore.h"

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
#include "document/OpenDocument.h"
#include "document/io/StaleTemporaries.h"

namespace fs = std::filesystem;

namespace {

constexpr char kCopyExt[] = ".klv";
constexpr char kSidecarExt[] = ".info";
constexpr char kDamagedFolder[] = "damaged";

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
    const std::size_t nDash = strStem.find('-');
    long nPid = 0;
    try {
        nPid = std::stol(strStem.substr(0, nDash));
    } catch (const std::exception&) {
        return 0;
    }
    return nPid;
}

}  // namespace

std::string ReadBootId() {
    std::string str = ReadSmallFile("/proc/sys/kernel/random/boot_id");
    while (!str.empty() && (str.back() == '\n' || str.back() == ' '))
        str.pop_back();
    return str;
}

CRecoveryStore::CRecoveryStore(std::string strFolder, long nPid, std::int64_t nStartMs)
    : m_strFolder(std::move(strFolder)), m_nPid(nPid), m_strBootId(ReadBootId()) {
    const std::string strStem =
        m_strFolder + "/" + std::to_string(nPid) + "-" + std::to_string(nStartMs);
    m_strCopyPath = strStem + kCopyExt;
    m_strSidecarPath = strStem + kSidecarExt;
}

void CRecoveryStore::MakeFolder() const {
    std::error_code ec;
    // The copies are the user's drawings: others on the machine need not read them.
    if (fs::create_directories(m_strFolder, ec)) {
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
            !e.is_regular_file(ec))
            continue;
        if (path.string() == m_strCopyPath)
            continue;
        RecoveryEntry entry;
        entry.strCopyPath = path.string();
        entry.strSidecarPath = (path.parent_path() / path.stem()).string() + kSidecarExt;
        entry.bSidecarRead =
            ParseRecoverySidecar(ReadSmallFile(entry.strSidecarPath), entry.sidecar);
        if (!entry.bSidecarRead) {
            entry.sidecar = {};
            entry.sidecar.nPid = PidOfName(path.stem().string());
            struct stat st {};
            if (::stat(entry.strCopyPath.c_str(), &st) == 0)
                entry.sidecar.nTime = st.st_mtime;
        }
        // A pid names a process only within one boot, and ours cannot have written it yet.
        const RecoverySidecar& s = entry.sidecar;
        const bool bSameBoot =
            !entry.bSidecarRead || s.strBootId.empty() || m_strBootId.empty() ||
            s.strBootId == m_strBootId;
        if (bSameBoot && s.nPid != m_nPid && IsProcessAlive(s.nPid))
            continue;
        entries.push_back(std::move(entry));
    }
    // Sidecars left without their copy describe nothing.
    for (const auto& e : fs::directory_iterator(m_strFolder, ec)) {
        const fs::path& path = e.path();
        if (path.extension() == kSidecarExt &&
            !fs::exists(path.parent_path() / (path.stem().string() + kCopyExt), ec) &&
            path.string() != m_strSidecarPath) {
            RecoverySidecar s;
            if (ParseRecoverySidecar(ReadSmallFile(path.string()), s) && !IsProcessAlive(s.nPid))
                fs::remove(path, ec);
        }
    }
    std::sort(entries.begin(), entries.end(), [](const RecoveryEntry& a, const RecoveryEntry& b) {
        return a.sidecar.nTime < b.sidecar.nTime;
    });
    return entries;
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
    fs::rename(entry.strCopyPath, copy, ec);
    if (ec)
        FailFs("Cannot move", entry.strCopyPath, ec);
    fs::rename(entry.strSidecarPath, folder / fs::path(entry.strSidecarPath).filename(), ec);
    return copy.string();
}

void CRecoveryStore::Discard(const RecoveryEntry& entry) {
    std::error_code ec;
    fs::remove(entry.strCopyPath, ec);
    fs::remove(entry.strSidecarPath, ec);
}

RecoverySidecar CRecoveryStore::MakeSidecar(const RecoverySnapshot& snapshot) const {
    RecoverySidecar s;
    s.strOriginalPath = snapshot.strOriginalPath;
    s.format = snapshot.format;
    s.nTime = std::chrono::duration_cast<std::chrono::seconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    s.nPid = m_nPid;
    s.strBootId = m_strBootId;
    s.nFrames = static_cast<int>(snapshot.frameTimes.size());
    s.sizeFrame = snapshot.sizeFrame;
    return s;
}

void CRecoveryStore::Adopt(const RecoveryEntry& entry, const RecoverySidecar& sidecar) {
    MakeFolder();
    std::error_code ec;
    fs::rename(entry.strCopyPath, m_strCopyPath, ec);
    if (ec)
        FailFs("Cannot move", entry.strCopyPath, ec);
    fs::remove(entry.strSidecarPath, ec);
    WriteFileAtomically(m_strSidecarPath, [&](CArchive& ar) {
        const std::string str = FormatRecoverySidecar(sidecar);
        ar.Write(str.data(), str.size());
    });
}

void CRecoveryStore::WriteCopy(const RecoverySnapshot& snapshot) {
    MakeFolder();
    WriteFileAtomically(m_strCopyPath,
                        [&](CArchive& ar) { StoreRecoverySnapshot(ar, snapshot); });
    const RecoverySidecar sidecar = MakeSidecar(snapshot);
    WriteFileAtomically(m_strSidecarPath, [&](CArchive& ar) {
        const std::string str = FormatRecoverySidecar(sidecar);
        ar.Write(str.data(), str.size());
    });
}

void CRecoveryStore::RemoveCopy() {
    std::error_code ec;
    fs::remove(m_strCopyPath, ec);
    fs::remove(m_strSidecarPath, ec);
}
