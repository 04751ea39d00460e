#pragma once
// Imposes PDF files for single copies: the pages of each input, all of one size, laid out in
// rows and columns on sheet sides, with cut, fold and spine marks, sheet centre lines, OPA
// cutter marks and the job description, written beside the input as "<name>_single.pdf".
// The blank-pages question goes through the question layer (Module1); what went wrong with a
// file is kept in its result, for the window's one closing message.
#include <QFileInfo>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "impose/impose_settings.h"

class pdf_engine;

struct impose_progress {
    QString caption;  // "Reading page sizes.", "Laying out pages.", "Wrting Imposed PDF"
    int side = 0;     // while laying out: the side just written, of `sides`
    int sides = 0;
};

struct impose_file_result {
    QFileInfo pdf_in;
    QFileInfo pdf_out;
    bool written = false;
    QString problem;                 // the system's message; empty when declined, stopped or written
    QString reason;                  // the engine's own reason for a failed open, import or write
    std::optional<int> fit_percent;  // "Fit to": the percentage for "Scale X", "%" ticked
};

struct impose_result {
    std::vector<impose_file_result> files;  // one per input, in order
    bool stopped = false;                   // asked to stop: the file under way left unwritten
    int imposed() const;
};

class single_copy_job {
public:
    using progress_callback = std::function<void(const impose_progress&)>;

    single_copy_job(pdf_engine& engine, impose_settings settings, QList<QFileInfo> inputs);

    // Called before each file; false stops the run there, leaving the files after it out.
    using file_callback = std::function<bool(const QFileInfo& pdf_in)>;

    // Called at each stage and after each sheet side; a window repaints and yields here.
    void on_progress(progress_callback callback) { progress_ = std::move(callback); }
    void on_file(file_callback callback) { next_file_ = std::move(callback); }
    // Read at each page: true ends the run there, the file under way unwritten and unreported.
    void on_stop(std::function<bool()> stopped) { stopped_ = std::move(stopped); }

    impose_result run();

private:
    struct run_state;
    impose_file_result write_pdf(const QFileInfo& pdf_in, const QFileInfo& pdf_out);
    bool open_input(run_state& run);
    bool survey(run_state& run);
    bool lay_out_grid(run_state& run);
    bool order_sides(run_state& run);
    bool lay_out_sides(run_state& run);
    bool write(run_state& run);
    bool place_side(run_state& run, int side, const std::vector<int>& cells);
    bool place_page(run_state& run, int page, int side, int col, int row, double x, double y);
    void turn_for_layout(const run_state& run, int side, int col, int row);
    bool end_early(run_state& run, const QString& message, const QString& reason = {});
    bool asked_to_stop() const;
    bool go_on(run_state& run);  // false, the document dropped, once asked to stop
    void report(const QString& caption, int side = 0, int sides = 0);

    pdf_engine& engine_;
    impose_settings settings_;
    QList<QFileInfo> inputs_;
    progress_callback progress_;
    file_callback next_file_;
    std::function<bool()> stopped_;
};
