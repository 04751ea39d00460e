// Where an album job writes: the output folder chosen on the SETTINGS tab, the print folder
// that receives a copy of every finished PDF.
#include <QDir>
#include <QStandardPaths>

#include "zaduv/window/album_file_dialogs.h"
#include "zaduv/window/event_watcher.h"
#include "zaduv/window/image_pdf.h"

namespace {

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

// A press in the output folder field counts only while the custom choice is set. A cancelled
// dialog does not keep the previous custom folder: the choice goes back to the default and the
// field is emptied.
void choose_output_folder(image_pdf& window) {
    if (window.data.m_output != output_custom) return;
    const QString folder = chosen_folder(window, QStringLiteral("Select Destination Folder for PDF"));
    if (!folder.isEmpty()) return window.show_output_folder(folder);
    window.output(output_default)->setChecked(true);
    window.show_output_folder({});
}

// The answer is taken as it comes, so cancelling the dialog empties the print folder, both in the
// field and in the data.
void choose_print_folder(image_pdf& window) {
    window.show_print_folder(chosen_folder(window, QStringLiteral("Select Print Folder for PDF")));
}

}  // namespace

// The field and the data are written together, because chosen_folder reads the field back as the
// next starting point.
void image_pdf::show_output_folder(const QString& native_path) {
    output_folder_name()->setText(native_path);
    data.m_output_folder_name = native_path;
}

void image_pdf::show_print_folder(const QString& native_path) {
    print_folder_name()->setText(native_path);
    data.m_print_folder_name = native_path;
}

// The custom choice has no branch here: the folder shown stays until a press in the field opens
// the dialog.
void image_pdf::output_Action(int choice) {
    data.m_output = choice;
    if (choice == output_default) show_output_folder({});
    if (choice == output_desktop) show_output_folder(desktop_path());
}

void image_pdf::attach_folder_handlers() {
    // The loop ends at the first index for which output() gives a null button.
    for (int index = 0; QRadioButton* choice = output(index); ++index)
        connect(choice, &QRadioButton::toggled, this, [this, index](bool checked) {
            // The button being switched off also sends toggled; acting on it too would store the
            // choice just left.
            if (checked) output_Action(index);
        });
    event_watcher::watch(output_folder_name(), QEvent::MouseButtonPress, [this] { choose_output_folder(*this); });
    event_watcher::watch(print_folder_name(), QEvent::MouseButtonPress, [this] { choose_print_folder(*this); });
}
