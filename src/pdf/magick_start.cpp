#include "pdf/magick_start.h"

#include <Magick++.h>

#include <omp.h>

#include <algorithm>
#include <mutex>

void ensure_magick() {
    static std::once_flag started;
    std::call_once(started, [] { Magick::InitializeMagick(nullptr); });
}

// GraphicsMagick's own thread limit (ThreadsResource) is one number for the whole process;
// OpenMP keeps the count of a thread that is not in a team for that thread alone.
void limit_magick_threads(int threads) {
    omp_set_num_threads(std::max(1, threads));
}
