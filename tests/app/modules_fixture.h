#pragma once
// The program as its user starts it: a fresh settings folder and every module registered, so
// that each launcher button opens its window.
#include "combine/combine.h"
#include "impose/single_copy.h"
#include "jpegtools/jpegtools_windows.h"
#include "launcher_driver.h"
#include "pdftools/pdftools_windows.h"
#include "settings_fixture.h"
#include "shared/module_windows.h"
#include "zaduv/window/zaduv_windows.h"

class modules_fixture : public settings_fixture {
protected:
    modules_fixture() {
        register_jpeg_jpeg_window();
        register_pdftools_windows();
        register_image_pdf_window();
        register_single_copy_window();
        register_combine_window();
    }
    ~modules_fixture() override {
        for (const launcher_button& button : launcher_buttons) register_module_window(button.module, {});
    }
};
