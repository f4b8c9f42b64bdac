#include "document/WorkerThreads.h"

#include <sched.h>

#include <algorithm>
#include <thread>

int GetWorkerThreads() {
    // hardware_concurrency counts the machine's processors, not the ones this process may use.
    int n = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        n = CPU_COUNT(&set);
    if (n <= 0)
        n = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(n, 1, 16);
}
