#pragma once
// How many threads a job that splits into independent pieces (encoding frames, converting
// pictures) should use: the processors this process may run on, not the machine's, so that
// taskset, containers and batch schedulers are obeyed.

// At least 1, at most 16.
int GetWorkerThreads();
