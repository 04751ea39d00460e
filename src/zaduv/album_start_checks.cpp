#include "zaduv/album_start_checks.h"

namespace {

// The two sides of each printed sheet must be on one substrate; a transparent first page
// lies on its own and pairs with nothing.
bool sides_share_substrates(const album_start_input& input) {
    const QStringList& pages = input.page_substrates;
    for (qsizetype first = input.trans ? 1 : 0; first + 1 < pages.size(); first += 2)
        if (pages[first] != pages[first + 1]) return false;
    return true;
}

}  // namespace

QString album_start_refusal(const album_start_input& input) {
    if (input.image_rows == 0) return "Please select IMAGES to convert";
    if (input.trans && !input.paper.contains("Transparent")) return "Transparent substrate missing.";
    if (input.trans && input.first_split != "1") return "Transparent Sheet must be of single page width.";
    if (input.duplex && input.separate_substrate && !sides_share_substrates(input))
        return "Two sides have different substrates.";
    if (input.sheet_width.isEmpty() != input.sheet_height.isEmpty()) return "Invalid Sheet Size";
    return {};
}
