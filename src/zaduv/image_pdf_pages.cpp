// The album window's page numbering and the two check boxes that belong to the page model.
#include "zaduv/album_list_edits.h"
#include "zaduv/album_pages.h"
#include "zaduv/image_pdf.h"
#include "zaduv/list_cells.h"

namespace {

// value(0) yields an empty default when no paper or lamination is listed, so the numbering can run
// before the defaults hold a name.
album_numbering_input numbering_input(const image_pdf& window) {
    const image_pdf_data& data = window.data;
    return {.names = column_texts(window.file_list(), name_column),
            .splits = column_texts(window.file_list(), split_column),
            .first_paper = data.paper.value(0),
            .first_lamination = data.lamination.value(0),
            .opf = data.opf,
            .trans = window.trans()->isChecked(),
            .duplex = window.duplex()->isChecked(),
            .even_start = window.even_start()->isChecked()};
}

}  // namespace

// The order matters: the old PAGE INFO rows are read from the table and merged into the new
// numbering before replace_rows overwrites them. With keep_page_values false, the rows come from
// the numbering alone.
void image_pdf::renumber(bool keep_page_values) {
    album_numbering numbering = number_album_pages(numbering_input(*this));
    if (keep_page_values) keep_page_info(numbering.page_info, all_rows(var_list()));
    QTableWidget* list = file_list();
    const QSignalBlocker quiet(list);  // writing "Pages" is no edit of the user's
    for (int row = 0; row < numbering.pages_texts.size(); ++row)
        set_cell(list, row, pages_column, numbering.pages_texts[row]);
    replace_rows(var_list(), numbering.page_info);
    data.pages = numbering.model;
    total()->setText(QString::number(data.pages.total_pages));
}

void image_pdf::show_pages() { renumber(false); }

void image_pdf::show_pages_keeping_page_info() { renumber(true); }

// Works on the page model already in data.pages and leaves both tables alone; the next renumbering
// reads the same box through numbering_input.
void image_pdf::even_start_Action() { restart_sides(data.pages.pgo, even_start()->isChecked()); }

// change_fb follows the box in both directions, overriding the user's own tick. one_side is
// cleared when duplex goes off, so a disabled box cannot stay ticked; switching duplex on merely
// makes it available.
void image_pdf::duplex_Action() {
    const bool on = duplex()->isChecked();
    one_side()->setEnabled(on);
    change_fb()->setChecked(on);
    if (!on) one_side()->setChecked(false);
}

void image_pdf::attach_page_handlers() {
    connect(even_start(), &QCheckBox::toggled, this, [this] { even_start_Action(); });
    connect(duplex(), &QCheckBox::toggled, this, [this] { duplex_Action(); });
}
