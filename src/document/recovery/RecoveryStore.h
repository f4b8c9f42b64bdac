#pragma once
// The recovery folder: each running editor keeps one copy of its animation there,
// "<pid>-<start ms>.klv", and the sidecar "<pid>-<start ms>.info" beside it. The editor holds a
// lock (flock) on its sidecar for as long as it runs, from before its first copy: a copy whose
// sidecar nobody holds is what a crash left, whatever pid it names (pids are reused). Such copies
// are found at start-up, recovered, discarded or left for later; a damaged one is moved into
// "damaged/", never deleted unasked. Files of other users are never touched.

#include <cstdint>
#include <string>
#include <vector>

#include "document/recovery/RecoverySnapshot.h"

class CKalvettoDoc;

struct RecoveryEntry {
    std::string strCopyPath;
    std::string strSidecarPath;
    RecoverySidecar sidecar;  // what the sidecar says; from the copy's name and time without one
    bool bSidecarRead = false;
};

// What a look at a copy's structure says, without reading its pixels.
struct RecoveryCopyCheck {
    enum class Verdict { Good, TooLarge, Damaged };
    Verdict verdict = Verdict::Damaged;
    std::string strReason;  // why it is too large for the memory budget, or damaged
    int nFrames = 0;
    CSize sizeFrame;
};

class CRecoveryStore {
  public:
    // nStartMs makes this process's names unique, also against an earlier process of its pid.
    CRecoveryStore(std::string strFolder, long nPid, std::int64_t nStartMs);
    CRecoveryStore(const CRecoveryStore&) = delete;
    CRecoveryStore& operator=(const CRecoveryStore&) = delete;
    // Lets go of the sidecar's lock: from then on the copy, if there is one, is an orphan.
    ~CRecoveryStore();

    const std::string& GetCopyPath() const { return m_strCopyPath; }
    const std::string& GetSidecarPath() const { return m_strSidecarPath; }

    // The start-up sweep: removes the temporary files of dead writers, then lists this user's
    // copies whose sidecar no live editor holds (oldest first).
    std::vector<RecoveryEntry> FindOrphans() const;
    // Reads the copy's frame count and size and walks its records, checking them against the
    // file's length and the present memory budget; the pixels are read only by LoadCopy.
    static RecoveryCopyCheck CheckCopy(const RecoveryEntry& entry);
    // Reads a copy into doc (as File Open does, doc unchanged on failure); throws when the copy
    // is damaged, CMemoryBudgetException when it does not fit the budget.
    static void LoadCopy(const RecoveryEntry& entry, CKalvettoDoc& doc);
    // Moves a copy and its sidecar into "damaged/" under the folder; returns the copy's new
    // path. Throws CFileException when it cannot.
    std::string MoveAside(const RecoveryEntry& entry) const;
    // Removes a copy and its sidecar.
    static void Discard(const RecoveryEntry& entry);
    // Makes an orphan this process's own copy (renamed, its sidecar rewritten for this
    // process), so that it stays on disk until this process has a newer copy, or the animation
    // is saved or closed.
    void Adopt(const RecoveryEntry& entry);

    // Writes this process's copy atomically, then its sidecar. Throws CFileException.
    void WriteCopy(const RecoverySnapshot& snapshot);
    // Removes this process's copy and sidecar, if there are any.
    void RemoveCopy();

  private:
    void MakeFolder() const;
    RecoverySidecar MakeSidecar(const RecoverySnapshot& snapshot) const;
    // Replaces the sidecar atomically, its lock taken before the new file appears.
    void WriteSidecar(const RecoverySidecar& sidecar);

    std::string m_strFolder;
    std::string m_strCopyPath;
    std::string m_strSidecarPath;
    long m_nPid;
    std::string m_strBootId;
    int m_fdLock = -1;  // the sidecar, locked while this process has one
};

// Whether a live editor holds the sidecar at strPath. NotOurs: another user's, or not a plain
// file; left alone.
enum class SidecarHold { Missing, Free, Held, NotOurs };
SidecarHold ProbeSidecar(const std::string& strPath);

// The running system's boot id; empty where there is none.
std::string ReadBootId();
