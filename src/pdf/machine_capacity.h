#pragma once
// What the machine can give work done side by side: the cores this process may run on and
// the memory the system could hand out without swapping.
#include <cstdint>
#include <optional>

// Cores in the process's CPU affinity mask (`taskset`, a container's cpuset), at least 1.
int usable_cores();

// Memory the system could hand out now (MemAvailable: free memory plus the page cache it can
// drop), or nullopt where it cannot be read.
std::optional<std::int64_t> available_memory_bytes();

// Workers for `tasks` tasks that each hold about bytes_per_task at once: no more than the
// cores, than the tasks, or than the free memory holds (unknown memory: the cores decide);
// at least one, since the work must be done even where it will swap.
int worker_count(int cores, std::optional<std::int64_t> free_bytes, std::int64_t bytes_per_task, int tasks);
