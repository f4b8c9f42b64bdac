#pragma once
// Several files that appear together or not at all: each is written to a temporary file in its
// target's folder, flushed, synced and closed; Commit() renames them all into place once every
// one is complete. Until then, and on any failure, the previous files stay as they were; the
// destructor removes the temporaries of an uncommitted series. As with CAtomicFile, a target
// that is a symbolic link is written through (the link stays a link), and the commit sweeps the
// temporaries that dead writers left in the folders.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "document/Archive.h"

class CAtomicFileSeries {
  public:
    // Checks every target (a regular file or none, not read-only) before anything is written;
    // throws CFileException naming the first that cannot be replaced.
    explicit CAtomicFileSeries(std::vector<std::string> targets);
    CAtomicFileSeries(const CAtomicFileSeries&) = delete;
    CAtomicFileSeries& operator=(const CAtomicFileSeries&) = delete;
    ~CAtomicFileSeries();

    std::size_t GetCount() const { return m_files.size(); }
    const std::string& GetTargetPath(std::size_t i) const { return m_files[i].strTarget; }
    // Writes file i through a storing archive into its temporary file. Distinct files may be
    // written on different threads at once. Throws CFileException naming the target.
    void Write(std::size_t i, const std::function<void(CArchive&)>& write);
    // Renames every written temporary over its target; throws CFileException naming the file
    // that could not be put in place (the files renamed before it stay renamed).
    void Commit();

  private:
    struct File {
        std::string strTarget;
        std::string strWritePath;  // the target with its symbolic links followed
        std::string strTemp;       // empty until written
        unsigned nMode = 0;
    };
    std::vector<File> m_files;
    bool m_bCommitted = false;
};
