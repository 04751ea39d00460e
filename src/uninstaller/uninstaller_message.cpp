#include "uninstaller/uninstaller_message.h"

#include <QMessageBox>
#include <utility>

namespace {

message_shower& installed_shower() {
    static message_shower shower;
    return shower;
}

}  // namespace

void show_message(const QString& text) {
    if (installed_shower()) {
        installed_shower()(text);
        return;
    }
    QMessageBox box;
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

message_shower set_message_shower(message_shower replacement) {
    return std::exchange(installed_shower(), std::move(replacement));
}
