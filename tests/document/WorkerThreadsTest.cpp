// Jobs split over threads use the processors the process may run on, not the machine's.

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document/WorkerThreads.h"

// Pins a forked child to processor 0 and takes its exit status as the answer to whether
// GetWorkerThreads gives 1 there, so the parent's own affinity stays as it was.
TEST(WorkerThreads, AreTheProcessorsTheProcessMayUse) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(0, &one);
        if (::sched_setaffinity(0, sizeof one, &one) != 0) {
            ::_exit(7);
        }
        ::_exit(GetWorkerThreads() == 1 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // The child could not pin itself, so the count was not tested.
    if (WEXITSTATUS(status) == 7) {
        GTEST_SKIP() << "processor 0 is not ours to run on";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "one allowed processor, one worker";
    EXPECT_GE(GetWorkerThreads(), 1);
}
