// How many tasks run side by side: the cores, the tasks and the free memory each bound it.
#include <gtest/gtest.h>

#include <sched.h>

#include "common/one_core.h"
#include "pdf/machine_capacity.h"

namespace {

constexpr std::int64_t mb = 1024 * 1024;

struct workers_case {
    const char* why;
    int cores;
    // Empty when the free memory is unknown; the memory bound then drops out.
    std::optional<std::int64_t> free_bytes;
    // Zero means no known task size, which also lifts the memory bound: 10 MB free still gives 4
    // workers on 4 cores.
    std::int64_t bytes_per_task;
    int tasks;
    int workers;
};

}  // namespace

TEST(machine_capacity, workers_are_bounded_by_cores_tasks_and_memory) {
    // Where memory decides, 1500 MB / 300 MB = 5, below both 8 cores and 40 tasks. The result
    // stays at least 1, even for 100 MB free or no tasks.
    const workers_case cases[] = {
        {"cores bound", 8, 20000 * mb, 300 * mb, 40, 8},
        {"fewer tasks than cores", 8, 20000 * mb, 300 * mb, 3, 3},
        {"memory for five", 8, 1500 * mb, 300 * mb, 40, 5},
        {"memory for less than one still works", 8, 100 * mb, 300 * mb, 40, 1},
        {"memory unknown: the cores decide", 8, std::nullopt, 300 * mb, 40, 8},
        {"no task size known", 4, 10 * mb, 0, 40, 4},
        {"no tasks", 8, 20000 * mb, 300 * mb, 0, 1},
    };
    for (const workers_case& c : cases)
        EXPECT_EQ(worker_count(c.cores, c.free_bytes, c.bytes_per_task, c.tasks), c.workers) << c.why;
}

TEST(machine_capacity, usable_cores_follow_the_affinity_mask) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(usable_cores(), CPU_COUNT(&all));
    // The mask must be read anew on each call: a count kept from the line above would fail here on
    // a multi-core machine.
    on_one_core([] { EXPECT_EQ(usable_cores(), 1); });
}

TEST(machine_capacity, available_memory_is_read) {
    const auto bytes = available_memory_bytes();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_GT(*bytes, 0);
}
