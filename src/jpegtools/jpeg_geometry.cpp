#include "jpegtools/jpeg_geometry.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "shared/module1.h"

QSize resampled_size(QSize pixels, int max_res, int res) {
    const double ratio = static_cast<double>(max_res) / res;
    return {static_cast<int>(ratio * pixels.width()), static_cast<int>(ratio * pixels.height())};
}

double overlap_px(double extend_image, const QString& unit, int max_res) {
    const QString u = unit.toLower();
    if (u == "in") return extend_image * max_res;
    if (u == "mm") return extend_image / 25.4 * max_res;
    if (u == "cm") return extend_image / 2.54 * max_res;
    return 0;
}

namespace {

// One axis of a cut: offset and length of part j along a side of `side` pixels.
std::pair<int, int> part_span(int side, int parts, int j, double overlap) {
    double offset = 0;
    double length = 0;
    if (parts == 2) {
        offset = j == 1 ? 0 : side / 2.0 - overlap;
        length = side / 2.0 + overlap;
    } else {
        offset = (j - 1) * static_cast<double>(side) / parts;
        length = static_cast<double>(side) / parts;
    }
    int start = static_cast<int>(offset);
    int size = static_cast<int>(length);
    if (start < 0) {
        size += start;
        start = 0;
    }
    size = std::clamp(size, 0, std::max(0, side - start));
    return {start, size};
}

}  // namespace

QRect part_geometry(QSize image, int parts, int j, double overlap, bool side_by_side) {
    if (side_by_side) {
        const auto [x, width] = part_span(image.width(), parts, j, overlap);
        return {x, 0, width, image.height()};
    }
    const auto [y, height] = part_span(image.height(), parts, j, overlap);
    return {0, y, image.width(), height};
}

QStringList output_names(const QString& input_file_name, int parts) {
    const QString name = QFileInfo(input_file_name).completeBaseName();
    if (parts <= 1) return {name + ".jpg"};
    QStringList names;
    for (int j = 1; j <= parts; ++j) names << name + "_" + QString::number(j) + ".jpg";
    return names;
}

int whole_value(const QString& text) {
    // A number beyond the whole numbers' range is held at its nearest end, not wrapped.
    const double value = std::clamp(Module1::val(text), double(std::numeric_limits<int>::min()),
                                     double(std::numeric_limits<int>::max()));
    return static_cast<int>(value);
}

page_numbering number_pages(const QStringList& split_texts) {
    page_numbering numbering;
    for (const QString& split : split_texts) {
        QString pages;
        const double parts = std::min(Module1::val(split),
                                      double(max_numbered_images - numbering.total_pages));
        for (int j = 1; j <= parts; ++j) {
            if (!pages.isEmpty()) pages += ",";
            pages += QString::number(++numbering.total_pages);
        }
        numbering.pages.push_back(pages.isEmpty() ? std::nullopt : std::optional(pages));
    }
    return numbering;
}

int split_total(const QStringList& split_texts) {
    double total = 0;
    for (const QString& split : split_texts) total = static_cast<int>(total + Module1::val(split));
    return static_cast<int>(total);
}
