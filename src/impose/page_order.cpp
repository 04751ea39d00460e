#include "impose/page_order.h"

#include <QStringList>
#include <numeric>

namespace {

// Beyond this many cells in all the sides a job would only exhaust the memory.
constexpr long long max_cells = 10'000'000;

struct grid {
    int ocol, orow, s;  // s: sides per sheet
    int cells() const { return ocol * orow; }
};

// Pages 1, 2, 3, ... appended in turn, starting again at page 1 after the last page.
void append_in_turn(std::vector<int>& sequence, int pages, int count) {
    for (int i = 0; i < count; ++i) sequence.push_back(i % pages + 1);
}

// At the position (1-based) of the sequence.
int at(const std::vector<int>& sequence, int position) { return sequence.at(position - 1); }

// Each row of a back side lists its cells from the last column to the first, so a back page
// lies behind its front page once the sheet is turned over about its vertical axis.
std::vector<int> mirrored_rows(const std::vector<int>& cells, int ocol) {
    std::vector<int> mirrored;
    for (std::size_t row_start = 0; row_start < cells.size(); row_start += ocol)
        for (int c = ocol - 1; c >= 0; --c) mirrored.push_back(cells[row_start + c]);
    return mirrored;
}

std::vector<std::vector<int>> sheet_by_sheet(const std::vector<int>& sequence, const grid& g) {
    std::vector<std::vector<int>> sides;
    const int q = g.cells() * g.s;
    for (int base = 0; base < static_cast<int>(sequence.size()); base += q) {
        std::vector<int> front, back;
        for (int j = 0; j < g.cells(); ++j) {
            front.push_back(at(sequence, base + 1 + j * g.s));
            if (g.s == 2) back.push_back(at(sequence, base + 2 + j * g.s));
        }
        sides.push_back(front);
        if (g.s == 2) sides.push_back(mirrored_rows(back, g.ocol));
    }
    return sides;
}

// One stack of every side: cut apart, the pile of each cell holds consecutive pages.
std::vector<std::vector<int>> cut_and_stack(const std::vector<int>& sequence, const grid& g) {
    std::vector<std::vector<int>> sides;
    const int side_count = static_cast<int>(sequence.size()) / g.cells();
    for (int i = 1; i <= side_count; ++i) {
        std::vector<int> cells;
        for (int j = 0; j < g.cells(); ++j) cells.push_back(at(sequence, i + j * side_count));
        sides.push_back(g.s == 2 && i % 2 == 0 ? mirrored_rows(cells, g.ocol) : cells);
    }
    return sides;
}

// Groups of one page, or of a front and back pair (the last pair of an odd count backed by a
// blank), each repeated floor(q / n) times, the last group filling what is left of one sheet.
std::vector<int> page_wise(int pages, int q, int s) {
    std::vector<std::vector<int>> groups;
    for (int p = 1; p <= pages; p += s)
        groups.push_back(s == 2 ? std::vector<int>{p, p + 1 <= pages ? p + 1 : 0} : std::vector<int>{p});
    std::vector<int> sequence;
    const auto append_group = [&](const std::vector<int>& group) {
        for (int page : group)
            if (static_cast<int>(sequence.size()) < q) sequence.push_back(page);
    };
    for (const auto& group : groups)
        for (int copy = 0; copy < q / pages; ++copy) append_group(group);
    while (static_cast<int>(sequence.size()) < q) append_group(groups.back());
    return sequence;
}

std::optional<page_order> whole_columns_or_rows(const page_order_request& r, const grid& g) {
    const bool columns = r.repeat == repeat_mode::column_wise;
    const long long k = columns ? g.ocol : g.orow;
    long long pairs = r.pages / g.s;
    long long sheets = pairs > 0 ? std::lcm(k, pairs) / k : 0;
    if (sheets * k * g.s < r.pages) {
        // An odd count on two-sided sheets would leave its last page off: count it as a pair.
        pairs = (r.pages + g.s - 1) / g.s;
        sheets = std::lcm(k, pairs) / k;
    }
    if (sheets * g.cells() * g.s > max_cells) return std::nullopt;
    page_order order;
    append_in_turn(order.sequence, r.pages, sheets * k * g.s);
    for (int t = 0; t < sheets; ++t) {
        const int base = t * static_cast<int>(k) * g.s;
        std::vector<int> front, back;
        for (int row = 1; row <= g.orow; ++row)
            for (int col = 1; col <= g.ocol; ++col) {
                const int line = columns ? col : row;
                front.push_back(at(order.sequence, base + (line - 1) * g.s + 1));
                if (g.s == 2) back.push_back(at(order.sequence, base + (line - 1) * g.s + 2));
            }
        order.sides.push_back(front);
        if (g.s == 2) order.sides.push_back(columns ? mirrored_rows(back, g.ocol) : back);
    }
    return order;
}

}  // namespace

page_order_outcome order_pages(const page_order_request& r, const std::function<bool(int)>& accept_blanks) {
    const grid g{r.ocol, r.orow, r.duplex ? 2 : 1};
    const QString invalid = QStringLiteral("Invalid Repeat option");
    if (r.repeat == repeat_mode::column_wise || r.repeat == repeat_mode::row_wise) {
        auto order = whole_columns_or_rows(r, g);
        return {order, order ? QString() : invalid};
    }
    const long long q = static_cast<long long>(g.cells()) * g.s;
    if (r.pages + q > max_cells) return {std::nullopt, invalid};
    page_order order;
    append_in_turn(order.sequence, r.pages, r.pages);
    const int missing = static_cast<int>((q - r.pages % q) % q);
    if (missing > 0) {
        switch (r.repeat) {
            case repeat_mode::repeat_off:
                if (!accept_blanks(missing)) return {std::nullopt, {}};
                order.sequence.insert(order.sequence.end(), missing, 0);
                break;
            case repeat_mode::page_wise:
                if (q < r.pages) return {std::nullopt, invalid};
                order.sequence = page_wise(r.pages, static_cast<int>(q), g.s);
                order.first_page_rotation = true;
                break;
            case repeat_mode::repeat_on:
            default: append_in_turn(order.sequence, r.pages, missing); break;
        }
    }
    order.sides = r.cut_stack ? cut_and_stack(order.sequence, g) : sheet_by_sheet(order.sequence, g);
    return {order, {}};
}

QString side_text(const std::vector<int>& cells) {
    QStringList texts;
    for (int page : cells) texts << QString::number(page);
    return texts.join(QLatin1Char(' '));
}
