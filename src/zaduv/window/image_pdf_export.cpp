// Export and import of the album defaults: the DEFAULTS tab's values, both name lists, the
// description template and every album template, in a text file the user names.
#include <QDir>

#include "shared/file_types1.h"
#include "shared/module1.h"
#include "shared/text_lines.h"
#include "zaduv/model/zaduv_defaults_file.h"
#include "zaduv/window/album_file_dialogs.h"
#include "zaduv/window/image_pdf.h"

namespace {

// Not "defaults.txt": that is the name of the imposition presets file.
const QString suggested_export_name = QStringLiteral("album_defaults.txt");

QString text_filter() {
    return FileTypes1::name_filters(FileTypes1::filter({FileTypes1::Text()})).join(QStringLiteral(";;"));
}

void export_defaults(image_pdf& window) {
    const QString path = album_file_dialogs::save_file(&window, QDir(window.data.last_folder).filePath(suggested_export_name), text_filter());
    if (path.isEmpty()) return;
    const zaduv_defaults defaults = window.defaults_shown();
    if (const QString refusal = unstorable_message(defaults, QStringLiteral("exported")); !refusal.isEmpty()) {
        Module1::message(refusal);
        return;
    }
    const QString error = replace_text_file(
        path, defaults_text(defaults, Module1::zaduv_format_val, Module1::pref_unit, defaults_form::export_file));
    if (!error.isEmpty()) {
        Module1::message(QStringLiteral("Unable to export the album defaults to %1: %2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    window.fill_name_pickers();
}

// The file is read and judged whole, and the user asked about the pictures the import drops,
// before anything changes.
void import_defaults(image_pdf& window) {
    const QString path = album_file_dialogs::open_file(&window, window.data.last_folder, text_filter());
    if (path.isEmpty()) return;
    const text_file_read file = read_text_file(path);
    if (!file.error.isEmpty()) {
        Module1::message(QStringLiteral("Unable to import %1: %2").arg(QDir::toNativeSeparators(path), file.error));
        return;
    }
    const defaults_read read = read_defaults_text(file.text, defaults_form::export_file);
    if (!is_defaults_file(read)) {
        Module1::message(QStringLiteral("%1 holds no album defaults: nothing was imported.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!window.may_empty_image_list()) return;
    if (!file.damaged_lines.isEmpty()) Module1::message(damaged_lines_message(path, file.damaged_lines));
    if (!read.skipped_lines.isEmpty()) Module1::message(skipped_lines_message(path, read.skipped_lines));
    if (!read.refused_values.isEmpty()) Module1::message(refused_values_message(path, read.refused_values));
    window.show_defaults(read);
    if (read.substrate) window.data.paper = *read.substrate;
    if (read.lamination) window.data.lamination = *read.lamination;
    window.choose_template_row(0);
    window.keep_stored_description(read);
    window.save_button()->setEnabled(true);
}

}  // namespace

void image_pdf::attach_export_handlers() {
    connect(export_button(), &QPushButton::clicked, this, [this] { export_defaults(*this); });
    connect(import_button(), &QPushButton::clicked, this, [this] { import_defaults(*this); });
}
