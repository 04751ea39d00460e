// Album templates in the album window: saving, replacing and deleting them, the template pop-up
// that starts a fresh job from one, the reset for a new template, and a template's values put
// back into the controls line by line in the order of the key table.
#include <QDir>
#include <QSignalBlocker>
#include <algorithm>

#include "shared/module1.h"
#include "shared/stored_values.h"
#include "shared/whole_value.h"
#include "zaduv/model/album_template.h"
#include "zaduv/model/fit_pages.h"
#include "zaduv/model/template_value_check.h"
#include "zaduv/window/image_pdf.h"

namespace {

QObject* control_of(const image_pdf& window, const template_key& key) {
    return window.registry().by_name(QLatin1String(key.control));
}

QLineEdit* field_of(const image_pdf& window, const template_key& key) { return qobject_cast<QLineEdit*>(control_of(window, key)); }
QCheckBox* box_of(const image_pdf& window, const template_key& key) { return qobject_cast<QCheckBox*>(control_of(window, key)); }
QComboBox* popup_of(const image_pdf& window, const template_key& key) { return qobject_cast<QComboBox*>(control_of(window, key)); }

QFileInfo& default_page_file(const template_key& key) {
    return QLatin1String(key.key) == QLatin1String("default_file_front") ? Module1::default_file_front
                                                                          : Module1::default_file_back;
}

QString native_path(const QFileInfo& file) {
    return file.filePath().isEmpty() ? QString() : QDir::toNativeSeparators(file.filePath());
}

QString value_of(const image_pdf& window, const template_key& key) {
    switch (key.form) {
    case template_form::measurement: return field_of(window, key)->text() + Module1::pref_unit;
    case template_form::text: return field_of(window, key)->text();
    case template_form::flag: return Module1::one_zero(box_of(window, key)->isChecked());
    case template_form::row_index: return QString::number(popup_of(window, key)->currentIndex());
    case template_form::row_text: return popup_of(window, key)->currentText();
    case template_form::number: return QString::number(window.data.m_output);
    case template_form::path: return native_path(default_page_file(key));
    }
    return {};
}

QStringList values_shown(const image_pdf& window) {
    QStringList values;
    for (const template_key& key : template_keys()) values << value_of(window, key);
    return values;
}

// ---- applying --------------------------------------------------------------------------------

// What a template names that is not there: reported once the whole template is applied.
using missing_paths = QStringList;

// A stored number as a row or index: the whole part of the number it begins with.
int stored_index(const QString& value) { return whole_value(value); }

void select_row(QComboBox* popup, const QString& value) { popup->setCurrentIndex(stored_index(value)); }

// A stored row index names a row of its pop-up, or -1 for none chosen; other values have no row.
bool has_row(const image_pdf& window, const template_key& key, const QString& value) {
    if (key.apply != template_apply::row_index) return true;
    const int row = stored_index(value);
    return row >= -1 && row < popup_of(window, key)->count();
}

void select_font_row(QComboBox* popup, const QString& value, bool fall_back_on_default_font) {
    int row = popup->findText(value, Qt::MatchFixedString);
    if (row < 0 && fall_back_on_default_font) row = popup->findText(Module1::default_font, Qt::MatchFixedString);
    if (row < 0) row = popup->count() - 1;
    popup->setCurrentIndex(row);
}

void choose_output(image_pdf& window, int choice) {
    window.output(choice)->setChecked(true);
    // A button already chosen raises no change, yet the folder must follow the choice all the same.
    window.output_Action(choice);
}

void set_output_folder(image_pdf& window, const QString& stored, missing_paths& missing) {
    if (window.data.m_output != output_custom) return;  // Default empties it, Desktop is this user's
    if (!stored.isEmpty() && QFileInfo(stored).isDir()) return window.show_output_folder(stored);
    if (!stored.isEmpty()) missing << stored;
    choose_output(window, output_default);
}

void set_print_folder(image_pdf& window, const QString& stored, missing_paths& missing) {
    const bool usable = stored.isEmpty() || QFileInfo(stored).isDir();
    if (!usable) missing << stored;
    window.show_print_folder(usable ? stored : QString());
}

void apply_default_page(image_pdf& window, const template_key& key, const QString& stored, missing_paths& missing) {
    if (stored.isEmpty()) return;
    const bool front = &default_page_file(key) == &Module1::default_file_front;
    window.set_default_page_file(front, stored);
    if (default_page_file(key).filePath().isEmpty()) missing << stored;
}

// The template's own rows, columns and sizes stand: fitting them again here would find no pages,
// since choosing a template has just emptied the image list.
void set_fit_sheets(image_pdf& window, const QString& value) {
    {
        const QSignalBlocker keep_layout(window.fit_page());
        window.fit_page()->setText(value);
    }
    window.Label38()->setText(sheets_caption(value));
    window.data.img_scale = 1.0;
}

void apply_value(image_pdf& window, const template_key& key, const QString& value, missing_paths& missing) {
    const QString given = value.isEmpty() && key.empty_value ? QString::fromLatin1(key.empty_value) : value;
    switch (key.apply) {
    case template_apply::output_choice:
        if (const int choice = stored_index(given); window.output(choice)) choose_output(window, choice);
        return;
    case template_apply::output_folder: return set_output_folder(window, given, missing);
    case template_apply::print_folder: return set_print_folder(window, given, missing);
    case template_apply::convert:
    case template_apply::as_stored: return field_of(window, key)->setText(given);
    case template_apply::jpeg_quality:
        field_of(window, key)->setText(given.isEmpty() ? QString::number(window.data.default_quality) : given);
        return;
    case template_apply::flag: return box_of(window, key)->setChecked(Module1::true_false(given));
    case template_apply::row_index: return select_row(popup_of(window, key), given);
    case template_apply::font_row: return select_font_row(popup_of(window, key), given, false);
    case template_apply::font_name_row: return select_font_row(popup_of(window, key), given, true);
    case template_apply::fit_sheets: return set_fit_sheets(window, given);
    case template_apply::default_page: return apply_default_page(window, key, given, missing);
    }
}

void report_refused(const QString& name, const QStringList& refused) {
    if (refused.isEmpty()) return;
    Module1::message(QStringLiteral("Template : %1 holds values that their fields do not take; they were not used:\n%2")
                         .arg(name, refused.join(QLatin1Char('\n'))));
}

void report_missing(const QString& name, const missing_paths& missing) {
    if (missing.isEmpty()) return;
    Module1::message(QStringLiteral("Template : %1 names folders or files that do not exist; they were not used:\n%2")
                         .arg(name, missing.join(QLatin1Char('\n'))));
}

// ---- the image list dropped --------------------------------------------------------------------

void drop_images(image_pdf& window) {
    window.file_list()->setRowCount(0);
    window.var_list()->setRowCount(0);
    Module1::files.clear();
    window.data.pages.total_pages = 0;
    window.total()->setText(QStringLiteral("0"));
    window.data.pdf_pages_saved.clear();
    // The next album goes where its own pictures are, never into the last intake's folder, and
    // none of its pictures counts as reported for what the last album's size check said.
    window.data.default_folder.clear();
    window.data.opf.clear();
}

qsizetype stored_template(const QString& name) {
    for (qsizetype i = 0; i < Module1::zaduv_format_name.size(); ++i)
        if (Module1::zaduv_format_name[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace

void image_pdf::attach_template_handlers() {
    connect(save_template(), &QPushButton::clicked, this, [this] { save_template_Action(); });
    connect(delete_template(), &QPushButton::clicked, this, [this] { delete_template_Action(); });
    connect(PushButton5(), &QPushButton::clicked, this, [this] { PushButton5_Action(); });
    connect(set_names(), &QComboBox::currentIndexChanged, this, [this] { set_names_Change(); });
}

// The lists in memory change, and the change is told, only once the file holds it.
void image_pdf::save_template_Action() {
    const QString name = new_set()->text();
    if (name.isEmpty()) return Module1::message(QStringLiteral("Please enter name of template to be added/updated."));
    if (const QString refusal = template_name_refusal(name); !refusal.isEmpty()) return Module1::message(refusal);
    const QStringList values = values_shown(*this);
    if (const QStringList broken = keys_with_line_ends(values); !broken.isEmpty())
        return Module1::message(QStringLiteral("Template : %1 was not saved. These values hold a line end: %2")
                                    .arg(name, broken.join(QStringLiteral(", "))));
    const QString block = template_block(name, values);
    const qsizetype stored = stored_template(name);
    if (stored >= 0 && !Module1::confirm(QStringLiteral("Replace template : ") + name)) return;
    QStringList blocks = Module1::zaduv_format_val;
    if (stored < 0) blocks << block;
    else blocks[stored] = block;
    if (const QString refusal = write_templates(blocks); !refusal.isEmpty())
        return Module1::message(QStringLiteral("Template : %1 was not saved.\n%2").arg(name, refusal));
    Module1::zaduv_format_val = blocks;
    if (stored >= 0) return Module1::message(QStringLiteral("Template : ") + name + QStringLiteral(" updated."));
    Module1::zaduv_format_name << name;
    set_names()->addItem(name);
    Module1::message(QStringLiteral("Template : ") + name + QStringLiteral(" added."));
}

// A delete that the file did not take is no delete: the template stays in the lists and the
// pop-up, as it stays in the file. A delete done resets the window for a new template, as the
// opening does.
void image_pdf::delete_template_Action() {
    const QString name = new_set()->text();
    if (name.isEmpty()) return Module1::message(QStringLiteral("Please enter name of template to be deleted."));
    const bool all = name.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0;
    const qsizetype stored = all ? -1 : stored_template(name);
    if (!all && stored < 0) return Module1::message(QStringLiteral("Template : ") + name + QStringLiteral(", does not exist."));
    const QString question = all ? QStringLiteral("Delete all templates ?") : QStringLiteral("Delete default ") + name + QStringLiteral(" ?");
    if (!Module1::confirm(question)) return;
    QStringList blocks = Module1::zaduv_format_val;
    if (all) blocks.clear();
    else blocks.removeAt(stored);
    if (const QString refusal = write_templates(blocks); !refusal.isEmpty()) {
        const QString what = all ? QStringLiteral("The templates were") : QStringLiteral("Template : ") + name + QStringLiteral(" was");
        return Module1::message(what + QStringLiteral(" not deleted.\n") + refusal);
    }
    Module1::zaduv_format_val = blocks;
    if (all) Module1::zaduv_format_name.clear();
    else Module1::zaduv_format_name.removeAt(stored);
    Module1::message(all ? QStringLiteral("All templates deleted.") : QStringLiteral("Template : ") + name + QStringLiteral(", deleted."));
    const QString shown = set_names()->currentText();
    show_template_names();
    if (may_empty_image_list()) return reset_keeping_description();
    keep_template_row_shown(shown);
}

// A list of pictures the user keeps stays with what the window shows; the pop-up names the
// template still shown, or "Zaduv Format" once that one is deleted.
void image_pdf::keep_template_row_shown(const QString& shown) {
    const QSignalBlocker quiet(set_names());
    set_names()->setCurrentIndex(std::max(0, set_names()->findText(shown)));
    template_row_shown_ = set_names()->currentIndex();
}

// The DEFAULTS tab keeps what it shows, stored or not: a delete stores nothing of it.
void image_pdf::reset_keeping_description() {
    const QString description = desc()->text();
    choose_template_row(0);
    desc()->setText(description);
}

// "NEW" resets the window also when "Zaduv Format" is already chosen; a new album is what it is
// pressed for, so it asks nothing.
void image_pdf::PushButton5_Action() { choose_template_row(0); }

void image_pdf::set_names_Change() {
    if (may_empty_image_list()) return apply_template_row();
    const QSignalBlocker keep(set_names());
    set_names()->setCurrentIndex(template_row_shown_);
}

void image_pdf::choose_template_row(int row) {
    {
        const QSignalBlocker quiet(set_names());
        set_names()->setCurrentIndex(row);
    }
    apply_template_row();
}

bool image_pdf::may_empty_image_list() const {
    return file_list()->rowCount() == 0 ||
           Module1::confirm(QStringLiteral("The image list and its PAGE INFO will be emptied. Continue ?"));
}

// Remembered fit sizes are forgotten first, so that the reset's and the template's own sizes stand.
void image_pdf::apply_template_row() {
    template_row_shown_ = set_names()->currentIndex();
    drop_images(*this);
    data.scale_change = false;
    if (set_names()->currentIndex() == 0) {
        load_new();
        sh_wd()->setFocus();
        select_pages()->setText(QStringLiteral("All"));
        blanks()->setCurrentIndex(0);
        new_set()->clear();
        return;
    }
    const QString name = set_names()->currentText();
    load_defaults(name);
    select_pages()->setText(QStringLiteral("All"));
    new_set()->setText(name);
}

void image_pdf::load_new() {
    choose_output(*this, output_default);
    show_print_folder({});
    for (QLineEdit* size : {sh_wd(), sh_ht(), alb_wd(), alb_ht(), bind_margin(), extend_image()}) size->clear();
    font_size()->setText(QStringLiteral("10"));
    desc_loc()->setCurrentIndex(0);
    left_margin()->clear();
    top_margin()->clear();
    centre_image()->setChecked(false);
    render()->setCurrentIndex(0);
    min_res()->setText(QStringLiteral("150"));
    max_res()->setText(QStringLiteral("200"));
    max_quality()->setText(QString::number(data.default_quality));
    save_split()->setChecked(false);
    cut_marks()->setChecked(true);
    desc()->clear();
    fit_page()->clear();
    for (QLineEdit* layout : {rows(), columns(), gutter_x(), gutter_y()}) layout->clear();
    duplex()->setChecked(true);
    duplex_Action();  // already checked, as a new window is: "One Side" and "Change Front && Back" follow all the same
    centre_page()->setChecked(false);
    head()->setChecked(false);
    sheet_outline()->setChecked(false);
    opa_cnc(0)->setChecked(true);
    opa_cnc_Action(0);
    var_list()->setRowCount(0);
}

void image_pdf::load_defaults(const QString& name) {
    if (name.isEmpty()) {
        load_new();
    } else if (const qsizetype stored = stored_template(name); stored >= 0) {
        missing_paths missing;
        QStringList refused;
        for (const template_line& line : template_lines(Module1::zaduv_format_val[stored], name)) {
            const template_key* key = template_key_named(line.key);
            if (!key) continue;
            const std::optional<QString> typed = template_value_as_typed(*key, line.value);
            if (typed && has_row(*this, *key, *typed)) apply_value(*this, *key, *typed, missing);
            else refused << QLatin1String(key->key) + QStringLiteral(": ") + value_for_message(line.value);
        }
        report_refused(name, refused);
        report_missing(name, missing);
    }
    sh_wd()->setFocus();
    sh_wd()->selectAll();
}
