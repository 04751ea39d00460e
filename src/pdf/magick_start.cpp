#include "pdf/magick_start.h"

#include <Magick++.h>

#include <mutex>

void ensure_magick() {
    static std::once_flag started;
    std::call_once(started, [] { Magick::InitializeMagick(nullptr); });
}
