/*
 * Derives where each job's output goes and how large its pages are. Output names are built beside
 * their inputs and checked for clashes through comparable paths. Page sizes come from the boxes
 * once the media box has passed a minimum-size test, and are then compared within a tolerance.
 */
#include "impose/page_survey.h"

#include <QDir>
#include <QSet>
#include <cmath>

#include "pdf/shown_size.h"
#include "shared/same_file.h"

namespace {

constexpr double smallest_side_pt = 1.0;

// A box with its sides exchanged gives a negative width or height and fails here too.
bool usable(const std::optional<pdf_rect>& box) {
    return box && box->right - box->left >= smallest_side_pt && box->top - box->bottom >= smallest_side_pt;
}

}  // namespace

QString single_output_name(const QString& input_name) {
    const auto at = input_name.indexOf(QStringLiteral(".pdf"), 0, Qt::CaseInsensitive);
    return (at < 0 ? input_name : input_name.left(at)) + QStringLiteral("_single.pdf");
}

QList<QFileInfo> single_outputs(const QList<QFileInfo>& inputs) {
    QSet<QString> taken;
    // All inputs are entered before any output is judged, so an output that would hit an input
    // later in the list is caught as well.
    for (const auto& input : inputs) taken.insert(comparable_path(input.filesystemAbsoluteFilePath()));
    QList<QFileInfo> outputs;
    for (const auto& input : inputs) {
        const QFileInfo out(input.absoluteDir().filePath(single_output_name(input.fileName())));
        const auto key = comparable_path(out.filesystemAbsoluteFilePath());
        // The empty entry keeps outputs in step with inputs by index. With a.pdf and a.pdf.pdf in
        // one folder, the second also yields a_single.pdf and gets the empty entry.
        outputs << (taken.contains(key) ? QFileInfo() : out);
        taken.insert(key);
    }
    return outputs;
}

std::optional<surveyed_page> surveyed_size(const std::optional<pdf_rect>& media, const std::optional<pdf_rect>& crop,
                                           int rotation) {
    // A media box under a point either way is taken as unreadable: no sheet can be laid out from it.
    const auto size = shown_page_size(usable(media) ? media : std::nullopt, crop, rotation);
    if (!size) return std::nullopt;
    return surveyed_page{size->width, size->height, rotation};
}

bool same_size(const surveyed_page& a, const surveyed_page& b, double tolerance) {
    return std::abs(a.w - b.w) <= tolerance && std::abs(a.h - b.h) <= tolerance;
}
