#pragma once
// Work that splits into independent pieces (encoding frames, reading pictures), run on several
// threads with one progress.

#include <cstddef>
#include <functional>

// Told nDone of nTotal steps are done; returns false to stop the work. May be called from any
// worker thread, one call at a time.
using TaskProgress = std::function<bool(int nDone, int nTotal)>;

// Runs task(i) for i in [0, nCount) on up to nThreads threads (the caller's included), telling
// progress after each. A failure stops the rest; of the tasks that failed, the lowest one's
// exception is rethrown. False when progress asked to stop: the tasks not begun then are left.
bool RunParallelTasks(std::size_t nCount, int nThreads,
                      const std::function<void(std::size_t)>& task, const TaskProgress& progress);
