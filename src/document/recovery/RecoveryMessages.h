#pragma once
// What the user is told when the autosave cannot keep unsaved work safe, and when it can again.

#include <string>

struct RecoveryFailure;

// "Unsaved work cannot be kept safe: the recovery folder "F" is full." and the like, naming the
// cause in words where it is known, followed by what happens next.
std::string RecoveryFailureText(const RecoveryFailure& failure, const std::string& strFolder);
// A copy was written after failures.
std::string RecoveryResumedText(const std::string& strFolder);
