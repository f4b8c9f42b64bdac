#pragma once
// The temporary files of our atomic writes are named ".<target name>.<writer's pid>.XXXXXX" in
// the target's folder. A writer killed before its rename leaves one behind; the pid in the name
// tells, later, whether its writer is gone, so that the leftover can be removed without ever
// touching a write still in progress.

#include <string>

// The mkstemp template of a temporary file that process nPid writes for strTargetName.
std::string TemporaryNameTemplate(const std::string& strTargetName, long nPid);

// The pid written in a temporary file's name, and the target name it was written for; false
// when strFileName is not one of ours.
bool ParseTemporaryName(const std::string& strFileName, std::string& strTargetName, long& nPid);

// True while process nPid exists (also when it belongs to someone else). A pid of 0 or less
// names no writer and counts as alive, so that nothing is removed for it.
bool IsProcessAlive(long nPid);

// Removes the temporary files in strFolder whose writer is gone: those written for strTargetName,
// or for any name when it is empty. Returns how many were removed; failures are ignored.
int SweepStaleTemporaries(const std::string& strFolder, const std::string& strTargetName = {});
