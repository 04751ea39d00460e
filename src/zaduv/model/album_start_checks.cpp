#include "zaduv/model/album_start_checks.h"

#include "shared/file_name_check.h"
#include "shared/page_selection.h"

#include <vector>

namespace {

// The two sides of each printed sheet must be on one substrate; a transparent first page
// lies on its own and pairs with nothing. Letter case is ignored, as when pages are grouped
// by substrate.
bool sides_share_substrates(const album_start_input& input) {
    const QStringList& pages = input.page_substrates;
    for (qsizetype first = input.trans ? 1 : 0; first + 1 < pages.size(); first += 2)
        if (pages[first].compare(pages[first + 1], Qt::CaseInsensitive) != 0) return false;
    return true;
}

// Each output group's name becomes part of its file's name.
QString group_name_problem(const album_start_input& input) {
    for (const QString& name : input.group_names)
        if (const QString problem = file_name_problem(name, input.group_kind); !problem.isEmpty()) return problem;
    return {};
}

bool selects_others(const album_start_input& input) {
    return input.selection.compare(QLatin1String("Others"), Qt::CaseInsensitive) == 0;
}

// The pages the job is to print: those the selection names, "Others" without the printed ones.
std::vector<int> pages_to_print(const album_start_input& input) {
    std::vector<int> pages = selected_pages(input.selection_pages, static_cast<int>(input.total_pages));
    if (selects_others(input))
        std::erase_if(pages, [&](int page) { return input.printed_pages.contains(QString::number(page)); });
    return pages;
}

QString no_page_problem(const album_start_input& input) {
    if (!input.prints_selection || !pages_to_print(input).empty()) return {};
    const QString pages = QString::number(input.total_pages);
    if (selects_others(input))
        return "Others names no page: every page of the album is printed already. Please type page numbers from 1 to " +
               pages + " or All.";
    return "Select Pages names no page of the album. Please type page numbers from 1 to " + pages + ", All or Others.";
}

}  // namespace

QString album_start_refusal(const album_start_input& input) {
    if (input.image_rows == 0) return "Please select IMAGES to convert";
    if (input.trans && !input.paper.contains("Transparent")) return "Transparent substrate missing.";
    if (input.trans && input.first_split != "1") return "Transparent Sheet must be of single page width.";
    if (input.duplex && input.separate_substrate && !sides_share_substrates(input))
        return "Two sides have different substrates.";
    if (input.sheet_width.isEmpty() != input.sheet_height.isEmpty()) return "Invalid Sheet Size";
    if (const QString problem = no_page_problem(input); !problem.isEmpty()) return problem;
    return group_name_problem(input);
}
