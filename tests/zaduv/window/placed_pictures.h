#pragma once
// Where a PDF's pages draw their pictures, their pixels, and what of each the clips in force leave
// shown, as `mutool trace` reports them; in points from each page's lower-left corner.
#include <gtest/gtest.h>

#include <cmath>

#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QRegularExpression>
#include <QStringList>
#include <QTransform>
#include <optional>
#include <vector>

#include "common/pdf_test_support.h"

struct placed_picture {
    double x = 0, y = 0, width = 0, height = 0;  // where the whole picture is drawn
    double page_width = 0, page_height = 0;
    int page = 0;  // from 1
    QRectF shown;  // what the clips leave of it; empty when nothing
    int width_px = 0, height_px = 0;  // the picture's own size
};

namespace placed_pictures_detail {

// mutool's "a b c d e f" attribute as a transform of device space, whose y runs down.
inline QTransform transform_of(const QString& line) {
    static const QRegularExpression attribute(R"re(\btransform="(\S+) (\S+) (\S+) (\S+) (\S+) (\S+)")re");
    const QRegularExpressionMatch m = attribute.match(line);
    if (!m.hasMatch()) return {};
    return QTransform(m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble(), m.captured(5).toDouble(), m.captured(6).toDouble());
}

inline QSize pixels_of(const QString& line) {
    static const QRegularExpression attributes(R"re(\bwidth="(\d+)" height="(\d+)")re");
    const QRegularExpressionMatch m = attributes.match(line);
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

inline std::optional<QPointF> point_of(const QString& line) {
    static const QRegularExpression point(R"re(<(?:moveto|lineto) x="(\S+)" y="(\S+)")re");
    const QRegularExpressionMatch m = point.match(line);
    if (!m.hasMatch()) return std::nullopt;
    return QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

}  // namespace placed_pictures_detail

inline std::vector<placed_picture> placed_pictures(const QString& pdf) {
    using namespace placed_pictures_detail;
    const std::string trace = pdf_test::run("mutool trace " + pdf_test::quoted(pdf.toStdString()) + " 2>/dev/null");
    const std::vector<std::pair<double, double>> sizes = pdf_test::page_sizes(pdf.toStdString());
    std::vector<placed_picture> pictures;
    std::vector<QRectF> clips;  // device space
    QTransform clip_transform;
    std::optional<QPolygonF> clip_being_read;
    int page = 0;
    for (const QString& line : QString::fromStdString(trace).split('\n')) {
        if (line.startsWith("<page ")) {
            ++page;
            clips.clear();
        } else if (line.startsWith("<clip_path")) {
            clip_transform = transform_of(line);
            clip_being_read = QPolygonF();
        } else if (clip_being_read && point_of(line)) {
            *clip_being_read << clip_transform.map(*point_of(line));
        } else if (line.trimmed().startsWith("</clip_path>") && clip_being_read) {
            clips.push_back(clip_being_read->boundingRect());
            clip_being_read.reset();
        } else if (line.trimmed().startsWith("<pop_clip")) {
            if (!clips.empty()) clips.pop_back();
        } else if (line.trimmed().startsWith("<fill_image")) {
            const auto [page_width, page_height] = sizes.at(std::size_t(page - 1));
            const QRectF placed = transform_of(line).mapRect(QRectF(0, 0, 1, 1));
            QRectF shown = placed;
            for (const QRectF& clip : clips) shown = shown.intersected(clip);
            // Device y runs down from the page's top.
            const auto on_page = [&](const QRectF& r) {
                return r.isEmpty() ? QRectF() : QRectF(r.x(), page_height - r.bottom(), r.width(), r.height());
            };
            const QRectF placed_on_page = on_page(placed);
            const QSize pixels = pixels_of(line);
            pictures.push_back({placed_on_page.x(), placed_on_page.y(), placed_on_page.width(), placed_on_page.height(),
                                page_width, page_height, page, on_page(shown), pixels.width(), pixels.height()});
        }
    }
    return pictures;
}

// What shows of the picture lies on its sheet.
inline ::testing::AssertionResult shown_on_its_page(const placed_picture& p) {
    const double slack = 0.1;
    const QRectF& s = p.shown;
    if (s.isEmpty() || (s.left() >= -slack && s.top() >= -slack && s.right() <= p.page_width + slack &&
                        s.bottom() <= p.page_height + slack))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << s.width() << " x " << s.height() << " at " << s.x() << ", " << s.y()
                                         << " on page " << p.page << " of " << p.page_width << " x " << p.page_height;
}

// Two rectangles the same within `slack` points on every edge.
inline ::testing::AssertionResult same_rect(const QRectF& a, const QRectF& b, double slack = 0.02) {
    const auto near = [slack](double x, double y) { return std::abs(x - y) <= slack; };
    if (near(a.left(), b.left()) && near(a.top(), b.top()) && near(a.right(), b.right()) && near(a.bottom(), b.bottom()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.x() << ", " << a.y() << " " << a.width() << " x " << a.height() << " is not "
                                         << b.x() << ", " << b.y() << " " << b.width() << " x " << b.height();
}
