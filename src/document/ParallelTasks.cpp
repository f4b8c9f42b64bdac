/*
 * Spreads numbered tasks over several threads, the caller's among them. Workers claim the next
 * index from a shared atomic counter until it runs out or a stop flag is raised by a failure or by
 * progress. The outcome is kept under one mutex and read after the helpers have joined.
 */
#include "document/ParallelTasks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

bool RunParallelTasks(std::size_t nCount, int nThreads,
                      const std::function<void(std::size_t)>& task, const TaskProgress& progress) {
    std::atomic<std::size_t> nNext{0};
    std::atomic<bool> bStop{false};
    std::mutex mutex;  // guards what follows
    std::size_t nDone = 0;
    bool bCancelled = false;
    std::exception_ptr error;
    std::size_t nErrorAt = nCount;  // the failure of the first file is the one reported

    const auto run = [&] {
        while (!bStop) {
            const std::size_t i = nNext++;
            if (i >= nCount)
                return;
            try {
                task(i);
            } catch (...) {
                const std::lock_guard lock(mutex);
                // Should task 5 fail first and task 2 after it, 2 replaces 5 as the error
                // reported.
                if (i < nErrorAt) {
                    error = std::current_exception();
                    nErrorAt = i;
                }
                bStop = true;
                return;
            }
            const std::lock_guard lock(mutex);
            ++nDone;
            // Once the work is stopping, tasks still finishing are counted but no longer reported.
            if (progress && !bStop &&
                !progress(static_cast<int>(nDone), static_cast<int>(nCount))) {
                bCancelled = true;
                bStop = true;
            }
        }
    };
    const std::size_t nWorkers =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(nThreads, 1)), nCount);
    {
        std::vector<std::jthread> helpers;
        // Starts at 1 because the calling thread is a worker too.
        for (std::size_t n = 1; n < nWorkers; ++n)
            helpers.emplace_back(run);
        run();
    }  // joins
    // A failure outranks a cancellation.
    if (error)
        std::rethrow_exception(error);
    return !bCancelled;
}
