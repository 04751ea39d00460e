#pragma once
// The page operations of the combining window: each takes the listed files (in list order), its
// own options and the engine, writes its output beside the file it is named after and tells what
// it wrote. No widget and no global is read; progress and the one question go through `events`.
//
// Every operation sets the engine's import settings itself, so its result never depends on what
// ran before; every open, import and write is checked, and a failure or a stop drops the document
// unwritten.
#include <QString>
#include <filesystem>
#include <functional>
#include <vector>

class pdf_engine;

using combine_files = std::vector<std::filesystem::path>;

struct combine_events {
    std::function<void(const QString& caption)> caption;   // "Reading PDF", "Combining PDFs", ...
    std::function<void(int row)> row_reached;             // 0-based row of the list, to show bold
    std::function<void(int value, int maximum)> progress;  // placing only
    std::function<bool(const QString& question)> confirm;  // "Yes" gives true; none means "Yes"
    std::function<bool()> stopped;  // true once the window closes: the operation ends at its next page
};

struct combine_result {
    bool ok = false;
    std::vector<std::filesystem::path> outputs;  // written, in order; the last one is pdf_out
    QString problem;                             // a refusal, told alone: it says why and what to do
    bool failure_text_follows = false;           // the operation's failure text is told after the refusal
    QString reason;                              // the engine's or the system's own message
};

// Concatenation ("_Combined.pdf" beside the first file); blank_multiple > 1 fills every file up
// with blank pages of its last page's size to a multiple of that count. A multiple above
// max_listed_page is refused before anything is written.
combine_result do_combine(pdf_engine& engine, const combine_files& files, int blank_multiple,
                          const combine_events& events = {});

// Interleaving: page 1 of every file, then page 2 of every file, ...; shorter files start again
// from their first page once the user agreed ("_Combined.pdf" beside the first file).
combine_result do_int(pdf_engine& engine, const combine_files& files, const combine_events& events = {});

// Every file but the last followed by the last one, one "_Combined.pdf" per file.
combine_result do_last_pdf(pdf_engine& engine, const combine_files& files, const combine_events& events = {});

// The second file inserted after a page of the first ("_Inserted.pdf"), or in place of a page or
// a range of its pages ("_Replaced.pdf").
enum class insert_mode { insert, replace };
combine_result do_insert_replace(pdf_engine& engine, const combine_files& files, insert_mode mode,
                                 const QString& page_text, const combine_events& events = {});

// The last file's one page joined on a side of every page of each other file.
enum class join_side { left, right, top, bottom };
combine_result do_join(pdf_engine& engine, const combine_files& files, join_side side,
                       const combine_events& events = {});

// Page k of every file side by side in a row or a column ("_Join_Hor.pdf", "_Join_Ver.pdf").
struct attach_options {
    bool horizontal = true;
    double gutter_pt = 0;
    bool reverse = false;
    bool alternate = false;
};
combine_result do_attach(pdf_engine& engine, const combine_files& files, const attach_options& options,
                         const combine_events& events = {});

// The last file's pages drawn on the chosen pages of every other file ("_Placed.pdf").
struct place_offset {
    enum class from { middle, near_edge, far_edge } measured = from::middle;  // empty, "0.00", "-0.00"
    double pt = 0;  // from the left or bottom edge; negative from the right or top edge
};
struct place_options {
    place_offset x, y;
    int align_x = 0;  // 0 left, 1 centre, 2 right: the overlay's point that lands on the anchor
    int align_y = 0;  // 0 bottom, 1 centre, 2 top
    double scale = 1;
    bool background = false;
    QString pages;  // the page_list text, expanded for each base file's page count
};
combine_result do_place(pdf_engine& engine, const combine_files& files, const place_options& options,
                        const combine_events& events = {});
