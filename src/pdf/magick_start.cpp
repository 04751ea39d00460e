#include "pdf/magick_start.h"

#include <Magick++.h>

#include <omp.h>

#include <algorithm>
#include <mutex>

#include "pdf/c_locale_scope.h"

void ensure_magick() {
    static std::once_flag started;
    std::call_once(started, [] {
        const c_locale_scope c_numbers;  // like every GraphicsMagick call: it converts through the C library
        Magick::InitializeMagick(nullptr);
    });
}

// GraphicsMagick's own thread limit (ThreadsResource) is one number for the whole process;
// OpenMP keeps the count of a thread that is not in a team for that thread alone.
void limit_magick_threads(int threads) {
    omp_set_num_threads(std::max(1, threads));
}
