// zaduv-uninstaller: removes the preference and preset files and the scripts folder of
// Vintrel ZADUV Utilities, then its settings folder. It ends when its window closes.
#include <QApplication>

#include "uninstaller/uninstall.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    uninstall window;
    window.show();
    return app.exec();
}
