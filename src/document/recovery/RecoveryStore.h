#pragma once
// The recovery folder: each running editor keeps one copy of its animation there,
// "<pid>-<start ms>.klv", and the sidecar "<pid>-<start ms>.info" written after it. Copies whose
// process has gone are what a crash left: they are found at start-up, recovered, discarded or
// left for later, and a damaged one is moved into "damaged/", never deleted unasked.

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

class CRecoveryStore {
  public:
    // nStartMs makes this process's names unique, also against an earlier process of its pid.
    CRecoveryStore(std::string strFolder, long nPid, std::int64_t nStartMs);

    const std::string& GetFolder() const { return m_strFolder; }
    const std::string& GetCopyPath() const { return m_strCopyPath; }
    const std::string& GetSidecarPath() const { return m_strSidecarPath; }

    // The start-up sweep: removes the temporary files of dead writers, then lists the copies
    // whose process is gone (oldest first). Copies of live processes are left to them.
    std::vector<RecoveryEntry> FindOrphans() const;
    // Reads a copy into doc (as File Open does, doc unchanged on failure); throws when the copy
    // is damaged.
    static void LoadCopy(const RecoveryEntry& entry, CKalvettoDoc& doc);
    // Moves a copy and its sidecar into "damaged/" under the folder; returns the copy's new
    // path. Throws CFileException when it cannot.
    std::string MoveAside(const RecoveryEntry& entry) const;
    // Removes a copy and its sidecar.
    static void Discard(const RecoveryEntry& entry);
    // Makes an orphan this process's own copy (renamed, with a new sidecar), so that it stays
    // on disk until this process has a newer copy, or the animation is saved or closed.
    void Adopt(const RecoveryEntry& entry, const RecoverySidecar& sidecar);

    // Writes this process's copy atomically, then its sidecar. Throws CFileException.
    void WriteCopy(const RecoverySnapshot& snapshot);
    // Removes this process's copy and sidecar, if there are any.
    void RemoveCopy();
    // This process's sidecar for a copy of snapshot, written now.
    RecoverySidecar MakeSidecar(const RecoverySnapshot& snapshot) const;

  private:
    void MakeFolder() const;

    std::string m_strFolder;
    std::string m_strCopyPath;
    std::string m_strSidecarPath;
    long m_nPid;
    std::string m_strBootId;
};

// The running system's boot id; empty where there is none.
std::string ReadBootId();
