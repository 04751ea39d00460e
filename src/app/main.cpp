// zaduv-utilities: the print-production suite. It starts on its launcher and ends when the
// launcher closes (Qt quits when the last window has closed, the launcher being the last).
// As the program itself, it is the one place that knows every module and registers their windows.
#include <QApplication>

#include "app/main_menu.h"
#include "app/start_up.h"
#include "combine/combine.h"
#include "impose/single_copy.h"
#include "jpegtools/jpegtools_windows.h"
#include "pdftools/pdftools_windows.h"
#include "widgets/message_boxes.h"
#include "zaduv/window/zaduv_windows.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(version_text(this_build()));
    Module1::set_answerer(std::make_unique<message_box_answerer>());
    register_jpeg_jpeg_window();
    register_pdftools_windows();
    register_image_pdf_window();
    register_single_copy_window();
    register_combine_window();
    main_menu launcher;
    if (launcher.start_failed()) return 1;
    launcher.show();
    return app.exec();
}
