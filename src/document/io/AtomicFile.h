#pragma once
// Replaces a file only by a complete copy: the bytes go to a temporary file in the target's
// folder, which is flushed, synced and renamed over the target on Commit(). Until then, and on
// any failure, the previous file stays as it was; an uncommitted temporary file is removed.
//
// A target that is a symbolic link is written through: the file it points to is replaced,
// beside itself, and the link stays a link. The temporary file's name marks it as ours and
// carries this process's id (document/io/StaleTemporaries.h); each commit removes those of the
// same target whose writer died.

#include <functional>
#include <string>
#include <vector>

#include "document/io/Archive.h"
#include "document/io/ArchiveFile.h"

// What a save of strTarget replaces, checked before anything is written: the target with its
// symbolic links followed, and the mode its new file gets (the old file's, or the umask's).
// Throws CFileException when the target is a folder or anything but a regular file, or is
// read-only.
struct CSaveTarget {
    std::string strWritePath;
    unsigned nMode = 0;
};
CSaveTarget CheckSaveTarget(const std::string& strTarget);

// After renames into strFolder: makes them durable, then removes the temporary files that dead
// writers of ours left there for the targets named (plain names in that folder).
void FinishRenames(const std::string& strFolder, const std::vector<std::string>& names);

std::string FolderOfPath(const std::string& strPath);

class CAtomicFile {
  public:
    // Creates the temporary file; throws CFileException when the target is a folder or anything
    // but a regular file, is read-only, or its folder cannot take a new file.
    explicit CAtomicFile(std::string strTargetPath);
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;
    ~CAtomicFile();

    // The temporary file, to write to.
    CFile& GetFile() { return m_file; }
    // The path as given (what messages name).
    const std::string& GetTargetPath() const { return m_strTarget; }
    const std::string& GetTemporaryPath() const { return m_strTemp; }
    // Syncs and closes the temporary file, for writers that hold many complete files at once
    // before they put them in place (CAtomicFileSeries); throws CFileException.
    void Finish();
    // Finishes the file and renames it over the target, without FinishRenames().
    void RenameIntoPlace();
    // Both, then FinishRenames() for this target; throws CFileException.
    void Commit();

  private:
    std::string m_strTarget;
    std::string m_strWritePath;
    std::string m_strTemp;
    CFile m_file;
    bool m_bFinished = false;
    bool m_bCommitted = false;
};

// Writes the target through a storing archive; the target changes only if write() and the
// commit succeed. Exceptions from write() pass through after the temporary file is removed.
void WriteFileAtomically(const std::string& strTargetPath,
                         const std::function<void(CArchive&)>& write);
