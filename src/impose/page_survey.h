#pragma once
// The names and page sizes an imposition run starts from.
#include <QFileInfo>
#include <QList>
#include <QString>
#include <optional>

#include "pdf/pdf_engine.h"

// The input's name up to its first ".pdf" (any letter case), then "_single.pdf"; a name
// without ".pdf" is used whole: plan.pdf and plan.pdf.pdf give plan_single.pdf, scan gives
// scan_single.pdf.
QString single_output_name(const QString& input_name);

// The output beside each input, or an empty entry where that output would overwrite an input
// of the same job or an output of an earlier input, reached by any path (comparable_path).
QList<QFileInfo> single_outputs(const QList<QFileInfo>& inputs);

struct surveyed_page {
    double w = 0, h = 0;  // as the page is shown: exchanged for a quarter turn
    int rotation = 0;     // as stored
};

// The page's shown size (shown_page_size); nothing when it would be measured by a media box
// that is missing or under a point either way.
std::optional<surveyed_page> surveyed_size(const std::optional<pdf_rect>& media, const std::optional<pdf_rect>& crop,
                                           int rotation);

// Sizes that differ by at most the tolerance in both directions.
bool same_size(const surveyed_page& a, const surveyed_page& b, double tolerance);
