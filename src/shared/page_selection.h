#pragma once
// Page selection text -> page-list text: "," followed by every selected page and ",", so that
// page p is selected exactly when "," + p + "," occurs in the result.
#include <QString>
#include <vector>

// No page number above this bound is ever listed, whatever a range or page count says: it is
// far beyond any real document, and it keeps a typed range such as 1-100000000 from building
// a hundred million entries.
inline constexpr qint64 max_listed_page = 100000;

// The expansion of the page_list field: blanks removed; "Odd", "Even", "All", "Others",
// "Right,Left", "Bottom,Top" and the empty text (letter case ignored) give pages of
// 1..page_count; anything else is a comma list of entries, a range "first-last" expanded,
// any other entry kept as typed.
QString expand_page_selection(const QString& selection, qint64 page_count);

// The album field's expansion: as above, except that an empty selection selects no page and
// gives the empty text, and that "first:last" is a range as "first-last" is (the album's file
// is named after the selection, "3:9" as "3 to 9").
QString expand_album_page_selection(const QString& selection, qint64 page_count);

// The pages 1..page_count that an expanded page list (",1,3,4,") selects, in page order.
std::vector<int> selected_pages(const QString& expanded_selection, int page_count);
