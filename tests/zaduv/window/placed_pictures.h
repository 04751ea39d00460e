#pragma once
// Where a PDF draws its pictures, as `mutool trace` reports them: each picture's page, its size
// in pixels and its placement rectangle in points, measured up from the page's lower left corner
// as PDF coordinates run.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <vector>

#include "common/pdf_test_support.h"

struct placed_picture {
    int page = 0;  // from 1
    int width_px = 0, height_px = 0;
    double x = 0, y = 0, width = 0, height = 0;
    double page_width = 0, page_height = 0;
};

// In drawing order, page by page.
inline std::vector<placed_picture> placed_pictures(const QString& pdf) {
    const std::string trace = pdf_test::run("mutool trace " + pdf_test::quoted(pdf.toStdString()) + " 2>/dev/null");
    const std::vector<std::pair<double, double>> sizes = pdf_test::page_sizes(pdf.toStdString());
    static const QRegularExpression page_or_image(
        R"re(<page\b|<fill_image\b[^>]*\btransform="(\S+) (\S+) (\S+) (\S+) (\S+) (\S+)"[^>]*\bwidth="(\d+)" height="(\d+)")re");
    std::vector<placed_picture> pictures;
    int page = 0;
    for (const QRegularExpressionMatch& m : page_or_image.globalMatch(QString::fromStdString(trace))) {
        if (m.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        const auto [page_width, page_height] = sizes.at(std::size_t(page - 1));
        // mutool reports device space, whose y runs down from the page's top.
        const double height = m.captured(4).toDouble();
        pictures.push_back({.page = page,
                            .width_px = m.captured(7).toInt(),
                            .height_px = m.captured(8).toInt(),
                            .x = m.captured(5).toDouble(),
                            .y = page_height - m.captured(6).toDouble() - height,
                            .width = m.captured(1).toDouble(),
                            .height = height,
                            .page_width = page_width,
                            .page_height = page_height});
    }
    return pictures;
}

inline ::testing::AssertionResult on_its_page(const placed_picture& p) {
    const double slack = 0.1;
    if (p.x >= -slack && p.y >= -slack && p.x + p.width <= p.page_width + slack && p.y + p.height <= p.page_height + slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << p.width << " x " << p.height << " at " << p.x << ", " << p.y << " on a page of "
                                         << p.page_width << " x " << p.page_height;
}
