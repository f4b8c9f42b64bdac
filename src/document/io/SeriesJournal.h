#pragma once
// The journal of a series commit: which temporary file becomes which file of its folder, and
// which older files go. Written and synced beside the files before the first rename and removed
// after the last, so that a commit killed halfway can be finished by whoever comes next; it is
// named ".kalvetto-journal-<writer's pid>-XXXXXX", so that only ours are ever read, and only
// once their writer is gone.

#include <string>
#include <vector>

struct SeriesJournalEntry {
    std::string strTempName;   // empty: strFinalName is removed
    std::string strFinalName;  // a plain name in the journal's folder
};

// Writes and syncs the journal in strFolder (the folder itself is not synced); returns its
// path. Throws CFileException naming strFailPath.
std::string WriteSeriesJournal(const std::string& strFolder,
                               const std::vector<SeriesJournalEntry>& entries,
                               const std::string& strFailPath);

// The entries of a complete journal's bytes; false for anything else (a journal whose writer
// died while writing it, before any rename).
bool ParseSeriesJournal(const std::string& strBytes, std::vector<SeriesJournalEntry>& entries);

// The writer's pid of a journal's file name; false when strFileName is not one.
bool ParseJournalName(const std::string& strFileName, long& nPid);
