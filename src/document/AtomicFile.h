#pragma once
// Replaces a file only by a complete copy: the bytes go to a temporary file in the target's
// folder, which is flushed, synced and renamed over the target on Commit(). Until then, and on
// any failure, the previous file stays as it was; an uncommitted temporary file is removed.

#include <functional>
#include <string>

#include "document/Archive.h"
#include "document/ArchiveFile.h"

class CAtomicFile {
  public:
    // Creates the temporary file; throws CFileException when the target is a folder, is
    // read-only, or its folder cannot take a new file.
    explicit CAtomicFile(std::string strTargetPath);
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;
    ~CAtomicFile();

    // The temporary file, to write to.
    CFile& GetFile() { return m_file; }
    const std::string& GetTargetPath() const { return m_strTarget; }
    // Syncs and closes the temporary file, still uncommitted: a caller staging many files then
    // holds no descriptor for each. Throws CFileException.
    void Finish();
    // Syncs the temporary file (unless finished) and renames it over the target; throws
    // CFileException.
    void Commit();

  private:
    std::string m_strTarget;
    std::string m_strTemp;
    CFile m_file;
    bool m_bCommitted = false;
};

// Writes the target through a storing archive; the target changes only if write() and the
// commit succeed. Exceptions from write() pass through after the temporary file is removed.
void WriteFileAtomically(const std::string& strTargetPath,
                         const std::function<void(CArchive&)>& write);
