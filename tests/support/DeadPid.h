// A process id that no process has, for the files that name their writer by its pid.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// A child that has ended and been reaped: its pid stays free until the system hands it out again.
inline long DeadPid() {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

}  // namespace testsupport
