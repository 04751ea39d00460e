#include "pdftools/pdftools_windows.h"

#include "pdftools/pdf_info.h"
#include "pdftools/pdf_jpeg.h"
#include "shared/module_windows.h"

void register_pdftools_windows() {
    register_module_window("pdf_info", [] { return pdf_info::instance(); });
    register_module_window("pdf_jpeg", [] { return pdf_jpeg::instance(); });
}
