// Where an album job writes: the output folder chosen on the SETTINGS tab, the print folder
// that receives a copy of every finished PDF.
#include <QDir>
#include <QStandardPaths>

#include "zaduv/album_file_dialogs.h"
#include "zaduv/event_watcher.h"
#include "zaduv/image_pdf.h"

namespace {

enum output_choice { default_folder = 0, desktop = 1, custom_folder = 2 };

// The field shows what the job will read: both change together.
void set_output_folder(image_pdf& window, const QString& native_path) {
    window.output_folder_name()->setText(native_path);
    window.data.m_output_folder_name = native_path;
}

void set_print_folder(image_pdf& window, const QString& native_path) {
    window.print_folder_name()->setText(native_path);
    window.data.m_print_folder_name = native_path;
}

QString desktop_path() {
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

// The dialogs start at the output folder when one is shown, else where the intake last looked.
QString chosen_folder(image_pdf& window, const QString& title) {
    const QString shown = window.output_folder_name()->text();
    const QString start = shown.isEmpty() ? window.data.last_folder : QDir::fromNativeSeparators(shown);
    const QString folder = album_file_dialogs::folder(&window, title, start);
    return folder.isEmpty() ? QString() : QDir::toNativeSeparators(folder);
}

void choose_output_folder(image_pdf& window) {
    if (window.data.m_output != custom_folder) return;
    const QString folder = chosen_folder(window, QStringLiteral("Select Destination Folder for PDF"));
    if (!folder.isEmpty()) return set_output_folder(window, folder);
    window.output(default_folder)->setChecked(true);
    set_output_folder(window, {});
}

void choose_print_folder(image_pdf& window) {
    set_print_folder(window, chosen_folder(window, QStringLiteral("Select Print Folder for PDF")));
}

}  // namespace

void image_pdf::output_Action(int choice) {
    data.m_output = choice;
    if (choice == default_folder) set_output_folder(*this, {});
    if (choice == desktop) set_output_folder(*this, desktop_path());
}

void image_pdf::attach_folder_handlers() {
    for (int index = 0; QRadioButton* choice = output(index); ++index)
        connect(choice, &QRadioButton::toggled, this, [this, index](bool checked) {
            if (checked) output_Action(index);
        });
    event_watcher::watch(output_folder_name(), QEvent::MouseButtonPress, [this] { choose_output_folder(*this); });
    event_watcher::watch(print_folder_name(), QEvent::MouseButtonPress, [this] { choose_print_folder(*this); });
}
