/*
 * Imposes the inputs one after the other through a shared PDF engine and gathers a result for each
 * file it takes up. write_pdf() leads a file through opening, survey, grid, page order, sides and
 * the final write, and the steps hand their findings on in a run_state. A step that fails goes
 * through end_early(), which drops the document and returns false, so the chain halts and the next
 * file can start. settings_ outlives a file, so a fitted scale carries over to later ones. Stop
 * requests are polled, at pages, at cells and before the final write.
 */
#include "impose/single_copy_job.h"

#include "impose/job_description.h"
#include "impose/page_order.h"
#include "impose/page_survey.h"
#include "impose/press_marks.h"
#include "impose/sheet_layout.h"
#include "pdf/pdf_engine.h"
#include "shared/module1.h"

namespace {

constexpr int crop_box = 2;
constexpr int media_box = 4;
constexpr int device_cmyk = 1;

// Read this before the document is freed; as an argument of end_early() it is evaluated in time.
QString engine_reason(pdf_engine& e) { return QString::fromStdString(e.last_error()); }

}  // namespace

// Belongs to one file. survey() fills pages, lay_out_grid() fills layout and order_sides() fills
// order, so a step moved ahead of its supplier would find them empty.
struct single_copy_job::run_state {
    impose_file_result result;
    std::vector<surveyed_page> pages;  // entry k - 1 is page k
    sheet_layout layout;
    page_order order;
};

int impose_result::imposed() const {
    int count = 0;
    for (const auto& file : files) count += file.written ? 1 : 0;
    return count;
}

single_copy_job::single_copy_job(pdf_engine& engine, impose_settings settings, QList<QFileInfo> inputs)
    : engine_(engine), settings_(std::move(settings)), inputs_(std::move(inputs)) {}

impose_result single_copy_job::run() {
    impose_result result;
    // Runs parallel to inputs_: index i pairs an input with its output, and an empty path marks an
    // output that clashes with another file of the job.
    const auto outputs = single_outputs(inputs_);
    for (qsizetype i = 0; i < inputs_.size() && !asked_to_stop(); ++i) {
        // A refusal here leaves this file out of the results and does not by itself mark the run
        // as stopped.
        if (next_file_ && !next_file_(inputs_[i])) break;
        if (outputs[i].filePath().isEmpty()) {
            impose_file_result refused{inputs_[i], {}, false, {}, {}, {}};
            refused.problem = QStringLiteral("Cannot impose ") + inputs_[i].fileName() +
                              QStringLiteral(": its output ") + single_output_name(inputs_[i].fileName()) +
                              QStringLiteral(" would overwrite another file of this job.");
            result.files.push_back(refused);
            continue;
        }
        result.files.push_back(write_pdf(inputs_[i], outputs[i]));
    }
    result.stopped = asked_to_stop();
    return result;
}

// The old output stays until the engine renames the complete new one over it.
impose_file_result single_copy_job::write_pdf(const QFileInfo& pdf_in, const QFileInfo& pdf_out) {
    run_state run;
    run.result.pdf_in = pdf_in;
    run.result.pdf_out = pdf_out;
    engine_.create_new_pdf(pdf_out.filesystemAbsoluteFilePath());
    // The steps short-circuit, so written turns true only after close_file() has succeeded.
    run.result.written =
        open_input(run) && survey(run) && lay_out_grid(run) && order_sides(run) && lay_out_sides(run) && write(run);
    return run.result;
}

bool single_copy_job::open_input(run_state& run) {
    if (engine_.open_import_file(run.result.pdf_in.filesystemAbsoluteFilePath(), 0, "") >= 0) return true;
    return end_early(run, QStringLiteral("Unable to open ") + run.result.pdf_in.fileName(), engine_reason(engine_));
}

bool single_copy_job::lay_out_grid(run_state& run) {
    // survey() has refused a file without pages, so there is a first page, and its size stands for
    // all of them.
    const auto& first = run.pages.front();
    auto outcome = lay_out_sheet(settings_, first.w, first.h, static_cast<int>(run.pages.size()));
    // Recorded before the layout is checked, so the percentage is kept even when the sheet cannot
    // be laid out.
    run.result.fit_percent = outcome.fit_percent;
    if (outcome.fit_percent) {
        // What "Fit to" leaves in "Scale X" is what the next file's run finds there.
        settings_.scale_x = scale_field{static_cast<double>(*outcome.fit_percent), 0};
        settings_.percent = true;
    }
    if (!outcome.layout) return end_early(run, outcome.problem);
    run.layout = *outcome.layout;
    return true;
}

bool single_copy_job::order_sides(run_state& run) {
    const page_order_request request{settings_.repeat,    settings_.duplex,
                                     settings_.cut_stack, static_cast<int>(run.pages.size()),
                                     run.layout.ocol,     run.layout.orow};
    auto order = order_pages(request, [](int blanks) {
        return Module1::confirm(QStringLiteral("Add ") + QString::number(blanks) +
                                QStringLiteral(" pages at end and proceed ?"));
    });
    // Declining the question leaves the problem empty, so the file ends unwritten with nothing to
    // report.
    if (!order.order) return end_early(run, order.problem);
    run.order = *order.order;
    return true;
}

bool single_copy_job::write(run_state& run) {
    // The last point at which a stop still leaves the old output in place.
    if (!go_on(run)) return false;
    report(QStringLiteral("Wrting Imposed PDF"));
    if (!engine_.close_file())
        return end_early(run, QStringLiteral("Unable to write ") + run.result.pdf_out.fileName(),
                         engine_reason(engine_));
    engine_.free_pdf();
    return true;
}

bool single_copy_job::survey(run_state& run) {
    report(QStringLiteral("Reading page sizes."));
    const int count = engine_.get_in_page_count();
    if (count < 1) return end_early(run, run.result.pdf_in.fileName() + QStringLiteral(" has no pages."));
    for (int k = 1; k <= count; ++k) {
        if (!go_on(run)) return false;
        auto page = surveyed_size(engine_.get_in_bbox(k, media_box), engine_.get_in_bbox(k, crop_box),
                                  engine_.get_in_orientation(k));
        if (!page)
            return end_early(run, QStringLiteral("Unable to read the size of page ") + QString::number(k) +
                                      QStringLiteral(" of ") + run.result.pdf_in.fileName());
        // Each page is held against page 1, not its neighbour, so small differences cannot add up:
        // with a tolerance of 1 point, widths of 100, 100.8 and 101.6 fail at the third page.
        if (!run.pages.empty() && !same_size(*page, run.pages.front(), settings_.size_tol_pt))
            return end_early(run, QStringLiteral("Cannot impose pages with different page sizes. Please use Scale of "
                                                 "Resize module to set it right."));
        run.pages.push_back(*page);
    }
    return true;
}

bool single_copy_job::lay_out_sides(run_state& run) {
    report(QStringLiteral("Laying out pages."));
    const int sides = static_cast<int>(run.order.sides.size());
    // Sides count from 1, so in duplex work the odd ones are fronts. Centre lines and the
    // description are drawn ahead of the pages, which therefore paint over them where they meet;
    // the OPA marks come last, on top.
    for (int k = 1; k <= sides; ++k) {
        engine_.append();
        engine_.set_color_space(device_cmyk);
        engine_.set_page_width(run.layout.osx);
        engine_.set_page_height(run.layout.osy);
        if (settings_.sheet_centre) draw_sheet_centre_lines(engine_, run.layout, settings_);
        write_job_description(engine_, run.layout, settings_,
                              {run.result.pdf_in.fileName(), Module1::current_date_string(), k, sides, 1});
        if (!place_side(run, k, run.order.sides[k - 1])) return false;
        if (settings_.opa) draw_opa(engine_, settings_);
        report(QStringLiteral("Laying out pages."), k, sides);
    }
    return true;
}

// The cells come row by row and must number orow * ocol; zero or less is an empty cell, which
// still gets its cut marks. With top_down the first row is the highest: 3 rows of 100 with two
// gaps of 10 and a pbm of 20 start at 20 + 200 + 20 = 240, then step down to 130 and 20.
bool single_copy_job::place_side(run_state& run, int side, const std::vector<int>& cells) {
    const auto& l = run.layout;
    // With 4 columns and gaps listed in gax, a back side takes gap 3, then 2, then 1.
    const bool back = settings_.duplex && side % 2 == 0;
    double y = settings_.top_down ? l.pbm + (l.orow - 1) * l.ch + l.rows_gaps() : l.pbm;
    auto cell = cells.begin();
    for (int r = 1; r <= l.orow; ++r) {
        double x = grid_left(l, settings_.duplex, side);
        for (int c = 1; c <= l.ocol; ++c) {
            const int page = *cell++;
            if (!go_on(run)) return false;
            if (page > 0 && !place_page(run, page, side, c, r, x, y)) return false;
            if (settings_.cut_marks) draw_cut_marks(engine_, l, settings_, x, y, c, r);
            // A back side takes the gaps in mirror order, so that it lies behind its front.
            if (c < l.ocol) x += l.cw + l.gap_after_column(back && !l.gax.empty() ? l.ocol - c : c);
        }
        if (r < l.orow) y += (settings_.top_down ? -1 : 1) * (l.ch + l.gap_after_row(r));
    }
    return true;
}

bool single_copy_job::place_page(run_state& run, int page, int side, int col, int row, double x, double y) {
    const auto& l = run.layout;
    int handle = engine_.import_page(page);
    // The page order can impose page 1's rotation on every page; otherwise each page brings its
    // own.
    const int rotation = run.order.first_page_rotation ? run.pages.front().rotation : run.pages.at(page - 1).rotation;
    if (handle >= 0 && rotation > 0) handle = engine_.rotate_template(handle, rotation, false);
    // Catches a failed import and a failed rotation alike, before the graphic state is saved.
    if (handle < 0)
        return end_early(run,
                         QStringLiteral("Unable to import page ") + QString::number(page) + QStringLiteral(" of ") +
                             run.result.pdf_in.fileName(),
                         engine_reason(engine_));
    engine_.save_graphic_state();
    // Moves the origin to the cell's corner, so the turns and the placing work from 0, 0 whatever
    // the cell.
    engine_.translate_coords(x, y);
    if (settings_.auto_rotate == rotation_choice::rotate) Module1::page_rotate(engine_, 90, l.page_w, l.page_h);
    turn_for_layout(run, side, col, row);
    // With place_template off nothing is drawn, yet the cell counts as placed and the run goes on.
    const bool placed = !settings_.place_template || engine_.place_template_ex(handle, 0, 0, l.page_w, l.page_h);
    // Restored before the outcome is tested, so that the saved state is undone on both routes.
    engine_.restore_graphic_state();
    if (!placed)
        return end_early(run,
                         QStringLiteral("Unable to place page ") + QString::number(page) + QStringLiteral(" of ") +
                             run.result.pdf_in.fileName(),
                         engine_reason(engine_));
    return true;
}

// Two half turns on one cell leave the page upright.
void single_copy_job::turn_for_layout(const run_state& run, int side, int col, int row) {
    const auto& l = run.layout;
    const auto turn = [&](int angle) { Module1::page_rotate(engine_, angle, l.page_w, l.page_h); };
    const bool odd_side = side % 2 == 1;
    if (l.pmode == 'p') {
        if (!odd_side && settings_.flip_back) turn(180);
        // Fronts turn their odd columns and backs their even ones. In a mirrored grid of 4
        // columns, front column 1 lies against back column 4, so both faces of a leaf are turned
        // together.
        if (settings_.rotate_alternate && settings_.duplex && odd_side == (col % 2 == 1)) turn(180);
        if (settings_.rotate_alternate && !settings_.duplex && col % 2 == 1) turn(180);
        return;
    }
    if (settings_.duplex && odd_side) turn(270);
    if (settings_.duplex && !odd_side) turn(90);
    if (!settings_.duplex) turn(270);
    // Backs get this half turn, and so do all sides of one-sided work, where 270 + 180 = 450 comes
    // to the same as 90.
    if (settings_.flip_back && !(settings_.duplex && odd_side)) turn(180);
    if (settings_.rotate_alternate && row % 2 == 0) turn(180);
}

// Drops the unwritten document: the old output, if any, stays as it was.
bool single_copy_job::end_early(run_state& run, const QString& message, const QString& reason) {
    // The constant false lets a step return this call directly and so break the chain in
    // write_pdf().
    engine_.free_pdf();
    run.result.problem = message;
    run.result.reason = reason;
    return false;
}

// Without an on_stop() callback the job is never asked to stop.
bool single_copy_job::asked_to_stop() const { return stopped_ && stopped_(); }

// The empty message keeps a stopped file from reading as a failure, though its unwritten result
// still joins the list.
bool single_copy_job::go_on(run_state& run) { return !asked_to_stop() || end_early(run, {}); }

void single_copy_job::report(const QString& caption, int side, int sides) {
    if (progress_) progress_({caption, side, sides});
}
