// Images taken into the album's image list by the file dialog, the folder dialog and drops.
#include <QDir>

#include "shared/file_types1.h"
#include "shared/module1.h"
#include "zaduv/model/album_intake.h"
#include "zaduv/model/album_list_edits.h"
#include "zaduv/model/album_pages.h"
#include "zaduv/model/album_size_check.h"
#include "zaduv/window/album_file_dialogs.h"
#include "zaduv/window/file_drop_filter.h"
#include "zaduv/window/image_pdf.h"
#include "zaduv/window/list_cells.h"

namespace {

QString image_types() {
    return FileTypes1::filter({FileTypes1::Jpeg(), FileTypes1::Png(), FileTypes1::ImageTiff()});
}

bool is_image(const QFileInfo& file) { return file.isFile() && FileTypes1::is_member(file, image_types()); }

// Returns the new row's index, which is the row count before the insertion; it holds only until
// the list is sorted or rows are removed.
int append_row(QTableWidget* list, const image_row_cells& cells) {
    const int row = list->rowCount();
    insert_row(list, row, cells);
    return row;
}

// A picture's row, its measured size kept unrounded beside the texts.
int append_picture_row(QTableWidget* list, const image_row_cells& cells, const jpeg_picture& picture) {
    const int row = append_row(list, cells);
    const printed_size size = printed_size_of(picture, Module1::pref_unit);
    list->item(row, initial_width_column)->setData(unrounded_size_role, size.width);
    list->item(row, initial_height_column)->setData(unrounded_size_role, size.height);
    return row;
}

// The drop's and the dialogs' choices, read once when the intake begins.
struct intake_state {
    // "2" with split images, else "1". The same text goes into the rows' "Split" cells and, as a
    // number, multiplies the album page.
    QString split;
    // Stays -1 when nothing was added, and the window's current row is then left as it was.
    int last_added = -1;
};

// True when exactly one of the two fields is empty: "30" and "" give true, while two filled or two
// empty fields give false.
bool album_size_half_given(const image_pdf& window) {
    return window.alb_wd()->text().isEmpty() != window.alb_ht()->text().isEmpty();
}

// The first file's header serves the album size, whatever the file's type, and the first image
// row: it is read once, and only when one of them needs it.
std::optional<jpeg_picture> first_picture(const image_pdf& window, const QStringList& paths) {
    if (paths.isEmpty()) return std::nullopt;
    const QFileInfo file(paths.first());
    // The condition is the whole "or": the file is measured when the size is half given or when it
    // is an image, and otherwise nothing is read.
    return album_size_half_given(window) || is_image(file) ? measure_upright(file) : std::nullopt;
}

// Fills the one empty field and never overwrites a typed one. It has to run before set_album_area,
// which reads both fields as numbers.
void complete_album_size(image_pdf& window, const std::optional<jpeg_picture>& first) {
    if (!first) return;
    const std::optional<album_size_texts> size =
        completed_album_size(window.alb_wd()->text(), window.alb_ht()->text(), *first);
    if (!size) return;
    if (window.alb_wd()->text().isEmpty()) window.alb_wd()->setText(size->width);
    else window.alb_ht()->setText(size->height);
}

// Stores the single page and the page multiplied by the split along the album's direction. With a
// 30 by 20 page and split "2", a horizontal album gives 60 by 20 and a vertical one 30 by 40.
// Blank rows take their size from cor_wd and cor_ht, so this comes before any of them is made.
void set_album_area(image_pdf& window, const QString& split) {
    image_pdf_data& data = window.data;
    data.cor_wd = Module1::val(window.alb_wd()->text());
    data.cor_ht = Module1::val(window.alb_ht()->text());
    const double s = Module1::val(split);
    const bool horizontal = window.horizontal_album();
    data.cor_wd2 = horizontal ? s * data.cor_wd : data.cor_wd;
    data.cor_ht2 = horizontal ? data.cor_ht : s * data.cor_ht;
}

// Adds at most one row, before the images when front is true and after them otherwise. A default
// page with no file set, or whose file cannot be measured, becomes a blank row of the album's size
// instead of being dropped.
void add_extra_page(image_pdf& window, intake_state& state, bool front) {
    const extra_page page = extra_page_of(window.blanks()->currentIndex(), window.blanks()->currentText(), front);
    if (page == extra_page::none) return;
    const QFileInfo file = front ? Module1::default_file_front : Module1::default_file_back;
    const std::optional<jpeg_picture> picture =
        page == extra_page::default_page && !file.filePath().isEmpty() ? measure_upright(file) : std::nullopt;
    QTableWidget* list = window.file_list();
    if (!picture) {
        state.last_added = append_row(list, blank_row(window.data.cor_wd, window.data.cor_ht));
        return;
    }
    const image_row_cells cells =
        default_row(file, *picture, Module1::pref_unit, state.split, front ? "Defaultf" : "Defaultb");
    state.last_added = append_picture_row(list, cells, *picture);
    set_row_style(list, state.last_added, std::nullopt, true);
}

// Appends one row for each path that can be measured. The first path's picture comes from the
// caller, so that its file is not read twice; the others are measured here.
void add_images(image_pdf& window, intake_state& state, const QStringList& paths,
                const std::optional<jpeg_picture>& first_path_picture) {
    QTableWidget* list = window.file_list();
    bool first = true;
    for (qsizetype index = 0; index < paths.size(); ++index) {
        const QFileInfo file(paths[index]);
        std::optional<jpeg_picture> picture;
        if (is_image(file)) picture = index == 0 ? first_path_picture : measure_upright(file);
        // Covers both a file that is no image and an image that could not be measured: either is
        // reported and skipped, and the rest of the list goes on.
        if (!picture) {
            Module1::message("Ignoring file " + file.fileName());
            continue;
        }
        state.last_added = append_picture_row(list, image_row(file, *picture, Module1::pref_unit, state.split), *picture);
        // Kept beside the resolution text, which has room for one value only; size_rows reads it
        // back for the size check.
        list->item(state.last_added, initial_res_column)->setData(vertical_resolution_role, picture->y_res);
        // This is the first image accepted, not the first path: for "a.txt" and "b.jpg" it is
        // b.jpg. An appended drop passes here too, so it moves the default folder to its own first
        // image.
        if (first) {
            // The folder of the first image taken in is where the album goes by default.
            window.data.default_folder = QDir::toNativeSeparators(file.absolutePath());
            // The blank row directly follows the first image and becomes the last added row until
            // another image comes.
            if (window.trans()->isChecked())
                state.last_added = append_row(list, blank_row(window.data.cor_wd, window.data.cor_ht));
        }
        first = false;
    }
}

// The cor_ values come from the data and the rest from the controls, so set_album_area must have
// run since the last change of size, direction or split.
album_area area_of(const image_pdf& window) {
    const image_pdf_data& data = window.data;
    return {.album_width = Module1::val(window.alb_wd()->text()),
            .album_height = Module1::val(window.alb_ht()->text()),
            .cor_wd = data.cor_wd, .cor_ht = data.cor_ht, .cor_wd2 = data.cor_wd2, .cor_ht2 = data.cor_ht2,
            .horizontal = window.horizontal_album(),
            .split_images = window.split_jpeg()->isChecked(),
            .min_res = Module1::val(window.min_res()->text())};
}

// The result keeps the order of the given row numbers: entry i describes list row measured[i].
// check_sizes_of relies on this to write the values back to the right rows.
QVector<size_check_row> size_rows(const QTableWidget* list, const QVector<int>& measured) {
    QVector<size_check_row> rows;
    for (const int row : measured) {
        const double initial_x = Module1::val(cell_text(list, row, initial_res_column));
        const QTableWidgetItem* initial_res = list->item(row, initial_res_column);
        // Only rows made by add_images carry a vertical resolution. For blank and default pages
        // the horizontal one serves for both, so 300 in the cell gives 300 by 300.
        const QVariant initial_y = initial_res ? initial_res->data(vertical_resolution_role) : QVariant();
        rows << size_check_row{.name = cell_text(list, row, name_column), .width = cell_text(list, row, width_column),
                               .height = cell_text(list, row, height_column), .res = cell_text(list, row, res_column),
                               .split = cell_text(list, row, split_column),
                               .initial_width = initial_length(list, row, initial_width_column),
                               .initial_height = initial_length(list, row, initial_height_column),
                               .initial_x_res = initial_x,
                               .initial_y_res = initial_y.isValid() ? initial_y.toDouble() : initial_x};
    }
    return rows;
}

QVector<int> every_row(const QTableWidget* list) {
    QVector<int> rows;
    for (int row = 0; row < list->rowCount(); ++row) rows << row;
    return rows;
}

// A row with a path counts as a picture, the same test restart_row uses. A list that is empty or
// has only blank rows gives false and is not measured again.
bool holds_pictures(const QTableWidget* list) {
    for (int row = 0; row < list->rowCount(); ++row)
        if (!cell_text(list, row, path_column).isEmpty()) return true;
    return false;
}

// Needs at least one row. Rows are counted from 1 for the user: the single index 2 gives "row 3",
// while three indexes give "3 rows".
QString replace_typed_sizes_question(const QVector<int>& typed) {
    const QString rows = typed.size() == 1 ? "row " + QString::number(typed.front() + 1)
                                           : QString::number(typed.size()) + " rows";
    return "The sizes typed into " + rows + " do not follow the new album size. Measure them again ?";
}

// Every row, but those whose typed sizes the user keeps: one question for all of them.
QVector<int> rows_to_measure_again(const QTableWidget* list) {
    // With row 1 of four typed by hand, "yes" gives 0, 1, 2, 3 and "no" gives 0, 2, 3. Nothing is
    // asked when no row was typed.
    QVector<int> measured, typed;
    for (int row = 0; row < list->rowCount(); ++row) (hand_sized(list, row) ? typed : measured) << row;
    if (typed.isEmpty() || Module1::confirm(replace_typed_sizes_question(typed))) return every_row(list);
    return measured;
}

// A picture row starts again from its sizes as taken in, a blank row from the new album page,
// neither flagged any more: the size check then measures it as the intake does.
void restart_row(image_pdf& window, int row) {
    QTableWidget* list = window.file_list();
    if (cell_text(list, row, path_column).isEmpty()) {
        // The size comes from the window's data, so set_album_area must already have stored the
        // new page.
        const image_row_cells blank = blank_row(window.data.cor_wd, window.data.cor_ht);
        for (const int column : {width_column, height_column, res_column, initial_width_column, initial_height_column,
                                 initial_res_column})
            set_cell(list, row, column, blank[column]);
    } else {
        // The shift leads from each size column to its initial counterpart, which works only while
        // both groups of columns keep the same order.
        for (const int column : {width_column, height_column, res_column})
            set_cell(list, row, column, cell_text(list, row, column + initial_width_column - width_column));
    }
    // Only the bold mark is switched off here. check_sizes_of sets it but never clears it, so a
    // row that now fits would otherwise stay flagged.
    set_row_style(list, row, false, std::nullopt);
    // Without this the row would still count as typed by hand, and the next change of album size
    // would ask about it again.
    list->item(row, width_column)->setData(hand_sized_role, QVariant());
}

void show_warnings(const QString& proportion, const QString& resolution) {
    if (!proportion.isEmpty()) Module1::message(proportion);
    if (!resolution.isEmpty()) Module1::message(resolution);
}

// Takes the images directly in the folder, in name order; subfolders are not searched.
QStringList images_in_folder(const QString& folder) {
    QStringList paths;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
        if (is_image(file)) paths << file.filePath();
    return paths;
}

}  // namespace

// The order of steps matters: the album size is completed and stored first, then the rows are
// added, checked, sorted and, if the direction changes, measured again. Pages and input files come
// last, because they follow the final row order.
void image_pdf::take_in_images(const QStringList& paths, intake_mode mode) {
    QTableWidget* list = file_list();
    if (mode == intake_mode::replace) {
        list->setRowCount(0);
        // A new album goes where its own first picture is, never into the previous album's folder,
        // and none of its pictures counts as reported for what the last album's size check said,
        // nor takes PAGE INFO values from the last album's pages.
        data.default_folder.clear();
        data.opf.clear();
        data.page_keys.clear();
        data.page_memory = {};
    }
    intake_state state{.split = split_jpeg()->isChecked() ? "2" : "1"};
    data.pages.total_pages = 0;
    const std::optional<jpeg_picture> first = first_picture(*this, paths);
    complete_album_size(*this, first);
    set_album_area(*this, state.split);
    add_extra_page(*this, state, true);
    add_images(*this, state, paths, first);
    add_extra_page(*this, state, false);
    // The check covers the whole list, so in append mode rows from earlier intakes are checked
    // again along with the new ones.
    const bool checking = check_size()->isChecked() && list->rowCount() > 0;
    size_warnings warnings = checking ? check_sizes_of(every_row(list)) : size_warnings{};
    // Records what the rows now stand for; measure_rows_again compares against it to tell a real
    // change from a field merely left.
    measured_for_ = measured_area();
    // An item is held rather than a row number because sorting moves it: its row is asked for
    // afterwards. It is null for an empty list, and then nothing is selected.
    QTableWidgetItem* first_row = list->item(0, name_column);
    if (name_sort()->isChecked()) list->sortItems(name_column);
    // The rows were measured for the direction shown before the guess: they are measured for the
    // one it keeps before any warning is shown.
    if (state.split == "2" && guess_split_direction() && checking) warnings = measure_again();
    show_warnings(warnings.proportion, warnings.resolution);
    if (QTableWidgetItem* chosen = warnings.first_flagged ? warnings.first_flagged : first_row)
        list->selectRow(chosen->row());
    if (state.last_added >= 0) data.crow = state.last_added;
    if (checking) show_reported_pages();
    else show_pages();
    // Built from the cells after sorting, so that each input file has the index of its row.
    rebuild_files();
}

// The values are compared as texts, so changing "30" to "30.0" counts as a new album size.
QStringList image_pdf::measured_area() const {
    return {alb_wd()->text(), alb_ht()->text(), hor_ver()->currentText(), split_jpeg()->isChecked() ? "2" : "1"};
}

// Checks the given rows and writes their sizes, resolution and split back into the list. The rows
// may be a selection, so each result index goes through measured to find its list row.
image_pdf::size_warnings image_pdf::check_sizes_of(const QVector<int>& measured) {
    QTableWidget* list = file_list();
    QVector<size_check_row> rows = size_rows(list, measured);
    const size_check_result result = check_sizes(rows, area_of(*this));
    // Replaces the whole report with that of the rows just checked; measure_again therefore saves
    // the names of the rows it leaves out.
    data.opf = result.opf;
    for (int index = 0; index < rows.size(); ++index) {
        const int row = measured[index];
        set_cell(list, row, width_column, rows[index].width);
        set_cell(list, row, height_column, rows[index].height);
        set_cell(list, row, res_column, rows[index].res);
        set_cell(list, row, split_column, rows[index].split);
        if (rows[index].flagged) set_row_style(list, row, true, std::nullopt);
        if (QTableWidgetItem* name = list->item(row, name_column))
            name->setData(proportion_warning_role, rows[index].proportion_warned);
    }
    // The flagged index counts within the checked rows: with measured 0, 2, 3 an index of 1 means
    // list row 2. The name item is handed back so that it can still be found after a sort.
    return {.proportion = result.proportion_message, .resolution = result.resolution_message,
            .first_flagged = result.first_flagged ? list->item(measured[*result.first_flagged], name_column) : nullptr};
}

// Rows typed by hand keep their sizes when the user says so; their report, if any, stands.
image_pdf::size_warnings image_pdf::measure_again() {
    QTableWidget* list = file_list();
    // Recorded before the question is asked: if the message box takes the focus from a size field,
    // that field ends its editing, and measure_rows_again then sees no change and does not ask
    // twice.
    measured_for_ = measured_area();
    const QVector<int> measured = rows_to_measure_again(list);
    // Gathered before check_sizes_of overwrites the report.
    QStringList kept_reports;
    for (int row = 0; row < list->rowCount(); ++row)
        if (!measured.contains(row) && data.opf.contains(cell_text(list, row, name_column)))
            kept_reports << cell_text(list, row, name_column);
    // Comes before the rows are restarted, since blank rows take the new page size from the data.
    set_album_area(*this, split_jpeg()->isChecked() ? "2" : "1");
    for (const int row : measured) restart_row(*this, row);
    const size_warnings warnings = check_sizes_of(measured);
    for (const QString& name : kept_reports)
        if (!data.opf.contains(name)) data.opf << name;
    return warnings;
}

// Returns true when it has measured and shown the pages itself; on false the pages are untouched
// and split_jpeg_Action may still have to show them. Nothing happens before the first intake,
// without the size check, without pictures, or when size, direction and split are as last
// measured.
bool image_pdf::measure_rows_again() {
    if (measured_for_.isEmpty() || measured_for_ == measured_area() || !check_size()->isChecked() ||
        !holds_pictures(file_list()))
        return false;
    const size_warnings warnings = measure_again();
    show_warnings(warnings.proportion, warnings.resolution);
    show_reported_pages();
    return true;
}

// The PAGE INFO rows are read only after show_pages has run, then adjusted to the current report
// and written back.
void image_pdf::show_reported_pages() {
    show_pages();
    QVector<page_info_row> pages = all_rows(var_list());
    follow_reports(pages, data.page_keys, data.page_memory, data.opf);
    update_rows(var_list(), pages);
}

void image_pdf::PushButton4_Action() {
    const QStringList chosen = album_file_dialogs::open_files(
        this, "Select IMAGE files to convert to PDF", data.last_folder,
        FileTypes1::name_filters(image_types()).join(";;"));
    // A cancelled dialog leaves the list and the remembered folder as they are.
    if (chosen.isEmpty()) return;
    data.last_folder = QDir::toNativeSeparators(QFileInfo(chosen.first()).absolutePath());
    take_in_images(chosen, intake_mode::replace);
}

// Only cancelling keeps the old list: a chosen folder without images still replaces it, leaving
// just the extra pages, if any are selected.
void image_pdf::PushButton19_Action() {
    const QString folder = album_file_dialogs::folder(this, "Select IMAGE folder", data.last_folder);
    if (folder.isEmpty()) return;
    data.last_folder = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
    take_in_images(images_in_folder(folder), intake_mode::replace);
}

// Appending keeps the rows, the size report and the page memory of the album already in the list.
void image_pdf::file_list_DropObject(const QStringList& paths) { take_in_images(paths, intake_mode::append); }

void image_pdf::attach_intake_handlers() {
    connect(PushButton4(), &QPushButton::clicked, this, [this] { PushButton4_Action(); });
    connect(PushButton19(), &QPushButton::clicked, this, [this] { PushButton19_Action(); });
    // The rows follow a new album page or direction as soon as the user has chosen it; a number
    // of sheets to fit into changes the album page with every key, and is chosen once entered.
    for (QLineEdit* size : {alb_wd(), alb_ht(), fit_page()})
        connect(size, &QLineEdit::editingFinished, this, [this] { measure_rows_again(); });
    // The activated signal comes only from the user's choice, so a direction set by the program
    // starts no measurement.
    connect(hor_ver(), &QComboBox::activated, this, [this] { measure_rows_again(); });
    file_list()->setAcceptDrops(true);
    // The viewport is watched because a table receives its drops there, not on its outer frame.
    file_drop_filter::watch(file_list()->viewport(), QString(), [this](const QStringList& paths) { file_list_DropObject(paths); });
}
