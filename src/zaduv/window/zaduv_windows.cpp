/*
 * Registers a callback, so the window is fetched when that runs.
 */
#include "zaduv/window/zaduv_windows.h"

#include "shared/module_windows.h"
#include "zaduv/window/image_pdf.h"

void register_image_pdf_window() {
    register_module_window("image_pdf", [] { return image_pdf::instance(); });
}
