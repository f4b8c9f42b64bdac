#pragma once
// Several files that appear together or not at all: each is a CAtomicFile, written, synced and
// closed (so that a long series holds no descriptors); Commit() renames them all into place once
// every one is complete. Until then, and on any failure, the previous files stay as they were;
// the temporaries of an uncommitted series are removed. Links are written through as by
// CAtomicFile, and the commit sweeps the temporaries that dead writers left in the folders.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/io/Archive.h"
#include "document/io/AtomicFile.h"

class CAtomicFileSeries {
  public:
    // Checks every target (a regular file or none, not read-only) before anything is written;
    // throws CFileException naming the first that cannot be replaced.
    explicit CAtomicFileSeries(std::vector<std::string> targets);
    CAtomicFileSeries(const CAtomicFileSeries&) = delete;
    CAtomicFileSeries& operator=(const CAtomicFileSeries&) = delete;
    ~CAtomicFileSeries();

    std::size_t GetCount() const { return m_targets.size(); }
    const std::string& GetTargetPath(std::size_t i) const { return m_targets[i]; }
    // Writes file i through a storing archive into its temporary file. Distinct files may be
    // written on different threads at once. Throws CFileException naming the target.
    void Write(std::size_t i, const std::function<void(CArchive&)>& write);
    // Renames every written temporary over its target; throws CFileException naming the file
    // that could not be put in place (the files renamed before it stay renamed).
    void Commit();

  private:
    std::vector<std::string> m_targets;
    std::vector<std::unique_ptr<CAtomicFile>> m_files;  // null until written
};
