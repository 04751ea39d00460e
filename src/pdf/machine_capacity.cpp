/*
 * Reads the cores and memory Linux leaves to this process and, separately, works out a worker
 * count from figures the caller passes in.
 */
#include "pdf/machine_capacity.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <thread>

int usable_cores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
    return std::max(1u, std::thread::hardware_concurrency());
}

std::optional<std::int64_t> available_memory_bytes() {
    std::ifstream meminfo("/proc/meminfo");
    const std::string key = "MemAvailable:";
    for (std::string line; std::getline(meminfo, line);) {
        if (line.compare(0, key.size(), key) != 0) continue;
        const std::size_t digits = line.find_first_not_of(' ', key.size());
        if (digits == std::string::npos) return std::nullopt;
        std::int64_t kib = 0;
        const char* first = line.data() + digits;
        if (std::from_chars(first, line.data() + line.size(), kib).ec != std::errc{}) return std::nullopt;
        // /proc/meminfo counts in units of 1024 bytes.
        return kib * 1024;
    }
    return std::nullopt;
}

int worker_count(int cores, std::optional<std::int64_t> free_bytes, std::int64_t bytes_per_task, int tasks) {
    std::int64_t workers = std::min(cores, tasks);
    // The division rounds down: 8 cores, 20 tasks and 1000 free bytes at 300 each give 3 workers;
    // 200 free bytes give 0, which the last line raises to 1.
    if (free_bytes && bytes_per_task > 0) workers = std::min(workers, *free_bytes / bytes_per_task);
    return static_cast<int>(std::max<std::int64_t>(1, workers));
}
