#pragma once
// Holds the calling thread to one core for a while, as `taskset` would hold the program: what is
// sized from the usable cores sees one.
#include <gtest/gtest.h>
#include <sched.h>

// Runs f with the calling thread held to its first allowed core, then gives the others back.
template <class F>
void on_one_core(F f) {
    cpu_set_t all, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &all)) continue;
        CPU_SET(cpu, &one);
        break;
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    f();
    sched_setaffinity(0, sizeof all, &all);
}
