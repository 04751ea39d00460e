#pragma once
// Names, numbers and checks of the PDF to JPEG conversion that need no engine.
#include <QFileInfo>
#include <QList>
#include <QString>
#include <optional>

// "JPEGS from " + the PDF's name without its last extension.
QString jpegs_folder_name(const QFileInfo& pdf);

// The PDF's name up to its first ".pdf" (any letter case), "_", the page number padded with
// zeros to the digit count of the page count, ".jpg": page 7 of 120 of a.pdf is a_007.jpg.
QString jpeg_file_name(const QFileInfo& pdf, int page, int page_count);

// The page number a file name holds when it is named as a JPEG of a page of the PDF at some page
// count (p11_03.jpg, p11_3.jpg); else nothing.
std::optional<int> page_of_jpeg_name(const QString& name, const QFileInfo& pdf);

// Page numbers, in increasing order, as a reader takes them in: each run of following pages as
// its first and last joined by an en dash, the last item after " and ": "5, 7 and 22–40".
QString page_ranges(const QList<int>& pages);

// The resolution field: a whole number of dots per inch from 1 to 2400, else nothing.
inline constexpr int max_resolution_dpi = 2400;
std::optional<int> parse_resolution(const QString& typed);

// The engine's pixel format for the colour-space choice "RGB", "CMYK" or "GRAY".
std::optional<int> pixel_format_for(const QString& cspace);
