// zaduv-utilities: the print-production suite. It starts on its launcher and ends when the
// launcher closes (Qt quits when the last window has closed, the launcher being the last).
#include <QApplication>

#include "app/main_menu.h"
#include "app/start_up.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(version_text(this_build()));
    main_menu launcher;
    if (launcher.start_failed()) return 1;
    launcher.show();
    return app.exec();
}
