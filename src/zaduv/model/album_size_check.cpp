/*
 * Fits the image list's rows into one album page or two and gathers warnings about the outcome.
 * check_sizes makes two passes over the same rows: the first picks a page target, rewrites the
 * row's texts and judges its proportion, the second compares the resolution with the minimum. The
 * order matters, because the second pass reads the resolution text that the first may just have
 * rewritten.
 */
#include "zaduv/model/album_size_check.h"

#include <cmath>

#include "shared/module1.h"
#include "zaduv/model/album_picture_fit.h"

namespace {

constexpr double split_threshold = 1.5;
constexpr int listed_rows_limit = 20;
const QString line_break = QStringLiteral("\r");
const QString fill_hint = QStringLiteral("Select Fill Color option in Page Info");

// The second pass compares this rounded text, so 199.6 becomes "200" and meets a minimum of 200.
QString resolution_text(double res) { return QString::number(std::lround(res)); }

struct target { double width, height; };

bool fittable(const size_check_row& row, const album_area& area) {
    const double w = Module1::val(row.width), h = Module1::val(row.height);
    return w > 0 && h > 0 && area.album_width > 0 && area.album_height > 0;
}

target choose_target(size_check_row& row, const album_area& area) {
    const double w = Module1::val(row.width), h = Module1::val(row.height);
    const double a = area.album_width, b = area.album_height;
    // How far the picture's proportion exceeds one page's along the split direction: a 24 x 12 row
    // on a 12 x 12 album with side-by-side pages gives 2, past the threshold of 1.5, so it takes
    // two pages if splitting is on.
    const double ratio = area.horizontal ? (w / h) / (a / b) : (h / w) / (b / a);
    const bool two_pages = area.split_images && ratio >= split_threshold;
    row.split = two_pages ? "2" : "1";
    return two_pages ? target{area.cor_wd2, area.cor_ht2} : target{area.cor_wd, area.cor_ht};
}

// Width over height of the picture as taken in; the listed sizes when it has none.
double proportion_of(const size_check_row& row) {
    if (row.initial_width > 0 && row.initial_height > 0) return row.initial_width / row.initial_height;
    return Module1::val(row.width) / Module1::val(row.height);
}

void fit_row(size_check_row& row, target t) {
    const double w = Module1::val(row.width);
    // Read before the texts are overwritten, since a picture without initial sizes takes its
    // proportion from them.
    const double proportion = proportion_of(row);
    // The width fit is taken when the height it needs stays within the page: proportion 1.5 on a
    // 12 x 10 page needs 8, giving 12.00 x 8.00. A row already as wide as the page tries the
    // height fit first.
    const bool fit_width = w != t.width ? t.height >= t.width / proportion : !(t.width >= t.height * proportion);
    if (fit_width) {
        row.height = Module1::two_decimal_text(t.width / proportion);
        // Initial resolution times initial width is the pixel count across: 300 x 8 spread over 12
        // gives 200.
        row.res = resolution_text(row.initial_x_res * row.initial_width / t.width);
        row.width = Module1::two_decimal_text(t.width);
    } else {
        row.width = Module1::two_decimal_text(t.height * proportion);
        row.res = resolution_text(row.initial_y_res * row.initial_height / t.height);
        row.height = Module1::two_decimal_text(t.height);
    }
}

// Judged as the job's start check judges the row's picture stretched over its page or pages:
// the page's proportion against the picture's, allowing for the album size's own rounding. The
// row's texts are left out: they are rounded, however well the picture fits.
bool fits_out_of_proportion(const size_check_row& row, target t, const album_area& area) {
    const double rounding = listed_rounding({area.album_width, area.album_height}, 0);
    return out_of_proportion({t.width, t.height}, proportion_of(row), rounding);
}

void flag(size_check_row& row, int index, size_check_result& result) {
    row.flagged = true;
    // Set once; the first pass ends before the second starts, so row 5 out of proportion wins over
    // row 2 with a low resolution.
    if (!result.first_flagged) result.first_flagged = index;
}

// One check's warnings: a line each up to the limit, else only their count.
class warning_lines {
public:
    void add(const QString& line) {
        if (!lines_.isEmpty()) lines_ += line_break;
        lines_ += line;
        ++count_;
    }
    bool empty() const { return count_ == 0; }
    // `counted` follows the count when there are too many to list.
    QString text(const QString& counted) const {
        // Nineteen warnings are still listed; the twentieth turns the text into a count.
        return count_ < listed_rows_limit ? lines_ : QString::number(count_) + counted;
    }

private:
    QString lines_;
    int count_ = 0;
};

void check_proportions(QVector<size_check_row>& rows, const album_area& area, size_check_result& result) {
    warning_lines warnings;
    for (int index = 0; index < rows.size(); ++index) {
        size_check_row& row = rows[index];
        if (!fittable(row, area)) continue;
        const target t = choose_target(row, area);
        // A row already at the target size keeps its size and resolution texts, but choose_target
        // has set its split by now.
        if (Module1::val(row.width) == t.width && Module1::val(row.height) == t.height) continue;
        if (t.width <= 0 || t.height <= 0) continue;
        fit_row(row, t);
        if (!fits_out_of_proportion(row, t, area)) continue;
        flag(row, index, result);
        row.proportion_warned = true;
        warnings.add("WARNING : " + row.name + " not in Proportion.");
        if (!result.opf.contains(row.name)) result.opf << row.name;
    }
    if (warnings.empty()) return;
    result.proportion_message = warnings.text(" images not in Proportion.") + line_break + fill_hint;
}

void check_resolutions(QVector<size_check_row>& rows, const album_area& area, size_check_result& result) {
    warning_lines warnings;
    for (int index = 0; index < rows.size(); ++index) {
        size_check_row& row = rows[index];
        // Rows the first pass skipped are compared too, with the resolution they came with; one
        // equal to the minimum passes.
        if (row.name.isEmpty() || !(area.min_res > Module1::val(row.res))) continue;
        flag(row, index, result);
        warnings.add("WARNING : " + row.name + " has a Low Resolution of " + row.res);
    }
    if (warnings.empty()) return;
    result.resolution_message = warnings.text(" images have Low Resolution.");
}

}  // namespace

size_check_result check_sizes(QVector<size_check_row>& rows, const album_area& area) {
    size_check_result result;
    check_proportions(rows, area, result);
    check_resolutions(rows, area, result);
    return result;
}
