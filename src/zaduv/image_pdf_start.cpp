// The album window's job start: the checks that must pass before the job is handed its inputs.
#include "shared/module1.h"
#include "zaduv/album_start_checks.h"
#include "zaduv/image_pdf.h"
#include "zaduv/list_cells.h"

namespace {

constexpr int split_column = 4;
// Counts columns of the PAGE INFO table, whereas split_column counts those of the image list.
constexpr int substrate_column = 2;

// The image list contributes its row count and the first row's split text, while the substrates
// are taken from the whole PAGE INFO column.
album_start_input start_input(const image_pdf& window) {
    return {.image_rows = window.file_list()->rowCount(),
            .first_split = cell_text(window.file_list(), 0, split_column),
            .paper = window.data.paper,
            .page_substrates = column_texts(window.var_list(), substrate_column),
            .sheet_width = window.sh_wd()->text(),
            .sheet_height = window.sh_ht()->text(),
            .trans = window.trans()->isChecked(),
            .duplex = window.duplex()->isChecked(),
            .separate_substrate = window.separate_substrate()->isChecked()};
}

}  // namespace

// An empty refusal text means the checks passed. On a refusal the message is shown and
// data.custom_layout keeps its earlier value.
bool image_pdf::action_button_Action() {
    const QString refusal = album_start_refusal(start_input(*this));
    if (!refusal.isEmpty()) {
        Module1::message(refusal);
        return false;
    }
    // One filled field is enough, and the text is tested, not its number: "0" counts as filled.
    data.custom_layout = !rows()->text().isEmpty() || !columns()->text().isEmpty();
    return true;
}

void image_pdf::attach_start_handlers() {
    connect(action_button(), &QPushButton::clicked, this, [this] { action_button_Action(); });
}
