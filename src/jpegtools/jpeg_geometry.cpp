/*
 * Computes image sizes, output names and page numbers from plain values, without opening a file.
 */
#include "jpegtools/jpeg_geometry.h"

#include <QFileInfo>
#include <algorithm>

#include "shared/module1.h"

QSize resampled_size(QSize pixels, int max_res, int res) {
    // The division is done in double and the products are cut off: 1001 pixels from 300 to 150
    // give 500. res must not be 0.
    const double ratio = static_cast<double>(max_res) / res;
    return {static_cast<int>(ratio * pixels.width()), static_cast<int>(ratio * pixels.height())};
}

QStringList output_names(const QString& input_file_name, int parts) {
    const QString name = QFileInfo(input_file_name).completeBaseName();
    if (parts <= 1) return {name + ".jpg"};
    QStringList names;
    for (int j = 1; j <= parts; ++j) names << name + "_" + QString::number(j) + ".jpg";
    return names;
}

page_numbering number_pages(const QStringList& split_texts) {
    page_numbering numbering;
    for (const QString& split : split_texts) {
        QString pages;
        // The cap keeps the running total within max_numbered_images. Texts 2, 0 and 3 give "1,2",
        // none and "3,4,5".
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
    // The sum is cut to a whole number after each step: 1.5 and 1.5 give 1, then 2.
    for (const QString& split : split_texts) total = static_cast<int>(total + Module1::val(split));
    return static_cast<int>(total);
}
