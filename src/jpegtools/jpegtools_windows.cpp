#include "jpegtools/jpegtools_windows.h"

#include "jpegtools/jpeg_jpeg.h"
#include "shared/module_windows.h"

void register_jpeg_jpeg_window() {
    register_module_window("jpeg_jpeg", [] { return jpeg_jpeg::instance(); });
}
