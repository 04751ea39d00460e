#include "pdf/magick_start.h"

#include <Magick++.h>

#include <mutex>

#include "pdf/c_locale_scope.h"

void ensure_magick() {
    static std::once_flag started;
    std::call_once(started, [] {
        const c_locale_scope c_numbers;  // like every GraphicsMagick call: it converts through the C library
        Magick::InitializeMagick(nullptr);
    });
}
