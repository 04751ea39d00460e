// The DEFAULTS tab and "zaduv_format.txt": the company defaults, the default pages, the barcode
// and QR sizes, the substrate and lamination lists and the album templates, read at every opening
// and written whole by "Save"; a change of the templates rewrites the templates alone.
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

#include "shared/copy_replacing.h"
#include "shared/file_types1.h"
#include "shared/module1.h"
#include "shared/text_lines.h"
#include "zaduv/model/zaduv_defaults_file.h"
#include "zaduv/window/album_file_dialogs.h"
#include "zaduv/window/image_pdf.h"
#include "zaduv/window/list_cells.h"
#include "zaduv/window/unit_suffix.h"

namespace {

QString defaults_path() { return Module1::zaduv_formats_folder.filePath(); }

QString unsaved_because(const QString& error) {
    return QStringLiteral("Unable to save the album defaults %1: %2").arg(defaults_path(), error);
}

// The file's values; a file none of whose lines gives one stays counted as unread however often
// it is read, so that no save writes over it.
defaults_read stored_defaults(const settings_file_read& file) {
    defaults_read read = read_defaults_text(file.text, defaults_form::settings_file);
    if (read.no_line_readable) count_as_unread(defaults_path());
    return read;
}

void fill_list(QTableWidget* list, QComboBox* picker, const QStringList& names) {
    list->setRowCount(0);
    picker->clear();
    for (const QString& name : names) {
        picker->addItem(name);
        list->insertRow(list->rowCount());
        list->setItem(list->rowCount() - 1, 0, new QTableWidgetItem(name));
    }
    if (picker->count() > 0) picker->setCurrentIndex(0);
}

}  // namespace

zaduv_defaults image_pdf::defaults_shown() const {
    return {.co_name = co_name()->text(),
            .default_file_front = Module1::default_file_front.filePath(),
            .dp_textf = dp_textf()->text(),
            .dp_sizef = dp_sizef()->text(),
            .default_file_back = Module1::default_file_back.filePath(),
            .dp_textb = dp_textb()->text(),
            .dp_sizeb = dp_sizeb()->text(),
            .bc_w = bc_w()->text(),
            .bc_h = bc_h()->text(),
            .bc_s = bc_s()->text(),
            .desc = desc()->text(),
            .substrate = names_in_list(substrate_list()),
            .lamination = names_in_list(lamination_list())};
}

namespace {

void set_text(QLineEdit* field, const std::optional<QString>& value) {
    if (value) field->setText(*value);
}

constexpr QSize preview_box(216, 144);

// The preview: the picture fitted into the canvas's top-left corner, inside an outline of the
// canvas's whole rectangle. An empty picture leaves the empty frame.
void show_preview(QLabel* canvas, const QPixmap& picture) {
    QPixmap preview(canvas->size());
    preview.fill(Qt::transparent);
    QPainter painter(&preview);
    if (!picture.isNull()) painter.drawPixmap(QRectF(QPointF(0, 0), fitted_preview_size(picture.size())), picture, picture.rect());
    painter.drawRect(QRect(QPoint(0, 0), canvas->size() - QSize(1, 1)));
    painter.end();
    canvas->setPixmap(preview);
}

// A stored default page that is gone is forgotten, with its picture.
void set_default_page(QFileInfo& file, QLabel* canvas, const std::optional<QString>& stored) {
    if (!stored) return;
    file = QFileInfo(*stored);
    QPixmap picture;
    if (!file.exists() || !picture.load(file.filePath())) file = QFileInfo();
    show_preview(canvas, picture);
}

struct default_page_side {
    QFileInfo& file;
    QLabel* canvas;
    const char* removal_question;
};

default_page_side front_side(image_pdf& window) {
    return {Module1::default_file_front, window.default_canvas_front(), "Remove Front Default File ?"};
}

default_page_side back_side(image_pdf& window) {
    return {Module1::default_file_back, window.default_canvas_back(), "Remove Back Default File ?"};
}

void choose_default_page(image_pdf& window, const default_page_side& side) {
    const QString chosen = album_file_dialogs::open_file(&window, window.data.last_folder, album_file_dialogs::jpeg_filter());
    if (chosen.isEmpty()) {
        if (!Module1::confirm(QString::fromUtf8(side.removal_question))) return;
        side.file = QFileInfo();
        show_preview(side.canvas, {});
        window.save_button()->setEnabled(true);
        return;
    }
    const QFileInfo target(QDir(Module1::default_jpegs_folder.filePath()).filePath(QFileInfo(chosen).fileName()));
    // The stored copy chosen again is kept as it is: replacing it would delete the very file chosen.
    const bool is_the_copy = target.exists() && target.canonicalFilePath() == QFileInfo(chosen).canonicalFilePath();
    if (!is_the_copy) {
        if (target.exists() && !Module1::confirm(QStringLiteral("Replace existing default file ?"))) return;
        const QString error = copy_replacing(chosen, target.filePath());
        if (!error.isEmpty()) {
            Module1::message(QStringLiteral("Unable to copy %1 into %2: %3").arg(QDir::toNativeSeparators(chosen),
                                                                                 QDir::toNativeSeparators(target.path()), error));
            return;
        }
    }
    QPixmap picture;
    picture.load(target.filePath());
    side.file = target;
    const QSizeF fitted = fitted_preview_size(picture.size());
    side.canvas->resize(static_cast<int>(fitted.width()), static_cast<int>(fitted.height()));
    show_preview(side.canvas, picture);
    window.save_button()->setEnabled(true);
}

void delete_default_pages(image_pdf& window) {
    if (!Module1::confirm(QStringLiteral("Delete all Default Jpegs ?"))) return;
    QDir folder(Module1::default_jpegs_folder.filePath());
    // The folder holds flat copies only; a folder someone put there is not ours to delete.
    for (const QFileInfo& item : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(item.filePath());
    for (const default_page_side& side : {front_side(window), back_side(window)}) {
        side.file = QFileInfo();
        show_preview(side.canvas, {});
    }
    window.save_button()->setEnabled(true);
    window.save_button()->click();
}

}  // namespace

// The fields' handlers run as the values are set, as for a change by the user. The templates
// are replaced whole; their pop-up is rebuilt quietly and left with no row chosen, for the
// caller to choose its first row and reset the window once.
void image_pdf::show_defaults(const defaults_read& read) {
    set_text(co_name(), read.co_name);
    set_default_page(Module1::default_file_front, default_canvas_front(), read.default_file_front);
    set_default_page(Module1::default_file_back, default_canvas_back(), read.default_file_back);
    set_text(dp_textf(), read.dp_textf);
    set_text(dp_sizef(), read.dp_sizef);
    set_text(dp_textb(), read.dp_textb);
    set_text(dp_sizeb(), read.dp_sizeb);
    set_text(bc_w(), read.bc_w);
    set_text(bc_h(), read.bc_h);
    set_text(bc_s(), read.bc_s);
    if (read.substrate) fill_list(substrate_list(), substrate_picker(), *read.substrate);
    if (read.lamination) fill_list(lamination_list(), lamination_picker(), *read.lamination);
    set_text(desc(), read.desc);
    Module1::zaduv_format_name = read.template_names;
    Module1::zaduv_format_val = read.template_blocks;
    show_template_names();
}

void image_pdf::show_template_names() {
    const QSignalBlocker quiet(set_names());
    set_names()->clear();
    set_names()->addItem(QStringLiteral("Zaduv Format"));
    set_names()->addItems(Module1::zaduv_format_name);
    set_names()->setCurrentIndex(-1);
}

// The reset for a new template empties the description; the stored one is the company's and
// outlasts it, so that the file survives a restart.
void image_pdf::keep_stored_description(const defaults_read& read) {
    if (read.desc) desc()->setText(*read.desc);
}

void image_pdf::set_default_page_file(bool front, const QString& path) {
    if (front) set_default_page(Module1::default_file_front, default_canvas_front(), path);
    else set_default_page(Module1::default_file_back, default_canvas_back(), path);
}

QSizeF fitted_preview_size(QSize picture) {
    if (picture.isEmpty()) return {};
    const double height_at_full_width = preview_box.width() * double(picture.height()) / picture.width();
    if (height_at_full_width <= preview_box.height()) return {double(preview_box.width()), height_at_full_width};
    return {preview_box.height() * double(picture.width()) / picture.height(), double(preview_box.height())};
}

QStringList names_in_list(const QTableWidget* list) { return column_texts(list, 0); }

void image_pdf::attach_defaults_handlers() {
    // An empty preview still shows its frame.
    for (QLabel* canvas : {default_canvas_front(), default_canvas_back()}) show_preview(canvas, {});
    for (QLineEdit* size : {bc_w(), bc_h(), bc_s()}) follow_unit_suffix(size);
    for (QLineEdit* field : {co_name(), dp_textf(), dp_textb(), bc_w(), bc_h(), bc_s()})
        connect(field, &QLineEdit::textChanged, save_button(), [this] { save_button()->setEnabled(true); });
    connect(save_button(), &QPushButton::clicked, this, [this] { save_all_defaults(); });
    connect(default_front(), &QPushButton::clicked, this, [this] { choose_default_page(*this, front_side(*this)); });
    connect(default_back(), &QPushButton::clicked, this, [this] { choose_default_page(*this, back_side(*this)); });
    connect(PushButton18(), &QPushButton::clicked, this, [this] { delete_default_pages(*this); });
}

void image_pdf::read_defaults() {
    const settings_file_read file = read_settings_file(defaults_path());
    if (!file.error.isEmpty())
        Module1::message(QStringLiteral("Unable to read the album defaults %1: %2").arg(defaults_path(), file.error));
    if (!file.damaged_lines.isEmpty()) Module1::message(damaged_lines_message(defaults_path(), file.damaged_lines));
    const defaults_read read = stored_defaults(file);
    if (!read.skipped_lines.isEmpty()) Module1::message(skipped_lines_message(defaults_path(), read.skipped_lines));
    if (!read.refused_values.isEmpty()) Module1::message(refused_values_message(defaults_path(), read.refused_values));
    show_defaults(read);
    choose_template_row(0);
    keep_stored_description(read);
    save_button()->setEnabled(false);
}

// The old file stays until the new one is whole; "Save" stays enabled when nothing was written.
bool image_pdf::save_all_defaults() {
    const QString refusal = write_defaults(Module1::zaduv_format_val);
    if (!refusal.isEmpty()) Module1::message(refusal);
    return refusal.isEmpty();
}

// The PAGE INFO pickers and the names jobs read take the lists once the file holds them.
QString image_pdf::write_defaults(const QStringList& template_blocks) {
    const zaduv_defaults defaults = defaults_shown();
    if (const QString refusal = unstorable_message(defaults, QStringLiteral("saved")); !refusal.isEmpty()) return refusal;
    const QString text = defaults_text(defaults, template_blocks, Module1::pref_unit, defaults_form::settings_file);
    const QString error = replace_settings_file(defaults_path(), text);
    if (!error.isEmpty()) return unsaved_because(error);
    fill_name_lists();
    save_button()->setEnabled(false);
    return {};
}

// What "Save" stored stays as it stands, whatever the DEFAULTS tab shows now (a template applied
// puts its own default-page texts there). Before the first save nothing is stored to keep, and
// the DEFAULTS tab is stored as it stands.
QString image_pdf::write_templates(const QStringList& template_blocks) {
    const settings_file_read file = read_settings_file(defaults_path());
    if (!file.found) return write_defaults(template_blocks);
    if (!file.error.isEmpty()) return unsaved_because(file.error);
    const QString error = replace_settings_file(defaults_path(), with_template_blocks(stored_defaults(file), template_blocks));
    return error.isEmpty() ? QString() : unsaved_because(error);
}
