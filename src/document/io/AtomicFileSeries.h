#pragma once
// Several files that appear together or not at all. Every target is checked before the first
// byte is written. Writers encode each file into memory, and one thread of the series creates
// the temporary files beside their targets (many threads creating files in one folder at once
// only queue on its lock). Commit() makes all of them durable with one sync of each file
// system, writes a journal of the renames beside them, renames, and removes the journal: a
// series killed during its renames is finished by the next series written into that folder
// (RollForwardSeries), and one killed before has changed nothing. Until the commit, and on any
// failure before it, the previous files stay as they were; the temporaries of an uncommitted
// series are removed. Links are written through as by CAtomicFile.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "document/io/Archive.h"
#include "document/io/AtomicFile.h"

class CAtomicFileSeries {
  public:
    // Finishes what a killed series left in the targets' folders, then checks every target (a
    // regular file or none, not read-only, in a folder that takes new files); throws
    // CFileException naming the first that cannot be replaced.
    explicit CAtomicFileSeries(std::vector<std::string> targets);
    CAtomicFileSeries(const CAtomicFileSeries&) = delete;
    CAtomicFileSeries& operator=(const CAtomicFileSeries&) = delete;
    ~CAtomicFileSeries();

    std::size_t GetCount() const { return m_targets.size(); }
    const std::string& GetTargetPath(std::size_t i) const { return m_targets[i].strTarget; }
    // Writes file i through a storing archive. Distinct files may be written on different
    // threads at once. Throws CFileException naming the target, also for a file written
    // earlier that could not be put on the disk.
    void Write(std::size_t i, const std::function<void(CArchive&)>& write);
    // Files that the commit removes with the renames, all or nothing with them (the older
    // members of a longer series written over); regular files only.
    void RemoveOnCommit(std::vector<std::string> paths);
    // Puts every file in place; throws CFileException naming the file that could not be
    // written or put in place. A failure before the first rename changes nothing.
    void Commit();

  private:
    struct Target {
        std::string strTarget;     // as given
        std::string strFolder;     // of the file replaced, links followed
        std::string strName;       // its name in that folder
        unsigned nMode = 0;
        std::string strTempName;   // in strFolder, once created
    };
    struct Pending {
        std::size_t i;
        std::vector<BYTE> bytes;
    };

    void CreateFiles();
    void StopCreating();
    void RethrowFailure();
    // The journal of each folder, synced with its folder; returns their paths.
    std::vector<std::string> WriteJournals() const;
    void RemoveTemporaries();

    std::vector<Target> m_targets;
    std::vector<std::string> m_removals;
    std::mutex m_mutex;  // guards what follows
    std::condition_variable m_changed;
    std::deque<Pending> m_pending;
    std::size_t m_nPendingBytes = 0;
    bool m_bStopping = false;
    std::exception_ptr m_failure;
    bool m_bCommitted = false;
    std::thread m_creator;  // last: started at the first Write
};

// Finishes the series that a killed writer had begun to rename in strFolder, as its journal
// says; returns how many journals were finished. Journals of live writers are left alone.
int RollForwardSeries(const std::string& strFolder);

// Called before each rename of a commit with the rename's number from 0, so that a test can
// end the process there. Null (the default) does nothing.
void SetSeriesRenameHook(void (*hook)(std::size_t nRename));
