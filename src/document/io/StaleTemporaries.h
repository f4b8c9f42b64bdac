#pragma once
// The temporary files of our atomic writes are named ".kalvetto-tmp-<tag>-<writer's pid>-XXXXXX"
// in the target's folder, where the tag is a short digest of the target's name. A writer killed
// before its rename leaves one behind. A later save removes such a file only when everything
// says it is ours and forsaken: our own marker, owned by this user, a regular file, made for a
// target that this very save writes, and its writer gone. The name stays short whatever the
// target's length, so that a target of the longest legal name can be saved.
//
// Files of any other shape (the user's ".diary.2024.backup", other programs' temporaries, and
// the unmarked temporaries of older builds of ours) are never touched.

#include <string>
#include <vector>

// The tag that ties a temporary file to the target name it was written for.
std::string TemporaryTag(const std::string& strTargetName);

// The mkstemp template of a temporary file that process nPid writes for strTargetName.
std::string TemporaryNameTemplate(const std::string& strTargetName, long nPid);

// The tag and writer's pid of one of our temporary file names; false for any other name.
bool ParseTemporaryName(const std::string& strFileName, std::string& strTag, long& nPid);

// True while process nPid exists (also when it belongs to someone else). A pid of 0 or less
// names no writer and counts as alive, so that nothing is removed for it.
bool IsProcessAlive(long nPid);

// Removes from strFolder the temporary files of ours whose writer is gone and that were written
// for one of targetNames (plain file names in that folder). Returns how many were removed;
// failures are ignored.
int SweepStaleTemporaries(const std::string& strFolder,
                          const std::vector<std::string>& targetNames);

// The same for every target name, in a folder that only we write (the recovery folder).
int SweepStaleTemporariesOfAnyTarget(const std::string& strFolder);
