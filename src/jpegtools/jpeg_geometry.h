#pragma once
// The arithmetic of a re-encoding job: sizes after resampling, the output names and the
// numbering of the output images. The parts' crop boxes are in shared/split_parts.h.
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Pixel size of an image at res ppi once resampled to max_res ppi, each side truncated.
QSize resampled_size(QSize pixels, int max_res, int res);

// Names written for an input file: name without extension + ".jpg", or "_j.jpg" per part.
QStringList output_names(const QString& input_file_name, int parts);

// Output image numbers of each row, counted on over the whole list; a row whose Split value
// is below 1 gets none (nullopt: its Pages text stays as it was). Numbering stops at
// max_numbered_images: the list is renumbered on every keystroke, and a Split typed as
// 99999999 (refused at the job's start anyway) must not freeze the window.
inline constexpr int max_numbered_images = 100000;
struct page_numbering {
    std::vector<std::optional<QString>> pages;
    int total_pages = 0;
};
page_numbering number_pages(const QStringList& split_texts);

// The sum of the Split values, the running sum truncated toward zero after each row.
int split_total(const QStringList& split_texts);
