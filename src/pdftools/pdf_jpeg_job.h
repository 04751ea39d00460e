#pragma once
// Renders the chosen pages of PDF files to numbered JPEG files, several pages at once, through
// the engine straight from each file.
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class held_temporaries;
class pdf_engine;
class staged_output_folder;
struct rendered_page;

enum class destination { current_folder = 0, default_folder = 1, select_folder = 2 };

struct pdf_jpeg_settings {
    QString page_selection;  // as typed: "1,3-5", "Odd", "Even", empty for all pages
    int resolution_dpi = 200;
    QString cspace = "RGB";  // "RGB", "CMYK" or "GRAY"
    destination fc = destination::default_folder;
    QFileInfo chosen_folder;  // the folder for every PDF when fc is select_folder
};

enum class pdf_outcome {
    converted,      // the page loop ran to its end (pages may still have failed)
    skipped,        // the user kept an existing "JPEGS from" folder
    files_kept,     // the user kept the existing JPEG files the PDF's pages would replace
    unreadable,     // the engine could not open the PDF or it has no pages
    folder_failed,  // the output folder could not be replaced or created
    stopped,        // a JPEG could not be written or replaced: the pages before it stay written and no page
                    // after it is replaced, but in a "JPEGS from" folder of its own the new files all go
    cancelled,
};

struct pdf_jpeg_file_result {
    QFileInfo pdf;
    QFileInfo folder;
    pdf_outcome outcome = pdf_outcome::converted;
    int selected_pages = 0;
    QList<int> failed_pages;
    QList<QFileInfo> written;
    QString problem;  // the system's message for a folder, deletion or write failure
    // The "JPEGS from" folder of an earlier run was left as it was, since this run did not
    // write every selected page.
    bool earlier_kept = false;
    // The selected pages whose JPEGs in a folder of the user's own are still the earlier run's,
    // beside the new ones: a page that could not be drawn, and every page from the first JPEG that
    // could not be written or replaced.
    QList<int> earlier_pages;
    // The JPEGs of the PDF in a folder of the user's own that this run does not write at its page
    // count, left from an earlier run of a longer or shorter PDF of that name, in page order.
    QStringList other_runs_jpegs;
    // What is left of the earlier "JPEGS from" folder once the new one took its place, when the
    // system refused to delete it: "Unable to delete <where it lies>" and the reason.
    QString leftover;
    QString reason;   // why the engine could not read an unreadable PDF
    std::vector<std::string> repair_warnings;  // qpdf's, when it repaired the PDF on reading
};

struct pdf_jpeg_result {
    std::vector<pdf_jpeg_file_result> files;  // one per PDF reached, in the job's order
    bool cancelled = false;
    // The last JPEG the job wrote and put in place: cleared when a PDF's pages are begun, so a
    // last PDF that writes no page leaves nothing to open; a PDF skipped before its pages keeps
    // the one before.
    QFileInfo pdf_out;
};

struct pdf_jpeg_progress {
    enum class step { pdf_begun, pages_counted, page_reached, pdf_ended };
    step at = step::pdf_begun;
    QFileInfo pdf;
    int page = 0;
    int page_count = 0;
};

class pdf_jpeg_job {
public:
    using progress_callback = std::function<void(const pdf_jpeg_progress&)>;

    pdf_jpeg_job(pdf_engine& engine, pdf_jpeg_settings settings, QList<QFileInfo> pdfs);
    ~pdf_jpeg_job();

    // Called on the job's thread at each step; a window repaints and yields here.
    void on_progress(progress_callback callback) { progress_ = std::move(callback); }
    // Safe from any thread or from inside the progress callback; the job begins no other page
    // (pages being drawn finish).
    void cancel() { cancel_requested_ = true; }

    // Asks through Module1::confirm, once a PDF has pages to write: "Over write <folder> ?" for an
    // existing "JPEGS from" folder, and "Over write <file> ?" before JPEG files that this job did
    // not write are replaced in any other folder. A "JPEGS from" folder is replaced only once every
    // selected page of its PDF is written; a failure, a stop or a cancel leaves it as it was. One
    // reached through a link keeps its other files, and its JPEGs are replaced one by one after a
    // question that says so; one that leads to the PDF's own folder is asked for as that folder. A
    // "JPEGS from" that can take no JPEGs (a file, a link to no folder) stops the PDF unasked.
    pdf_jpeg_result run();

private:
    pdf_jpeg_file_result write_pdf(const QFileInfo& pdf);
    int open_pdf(pdf_jpeg_file_result& result);
    bool prepare_folder(pdf_jpeg_file_result& result, const std::vector<int>& pages, int page_count);
    bool replace_files_of_others(pdf_jpeg_file_result& result, const std::vector<int>& pages, int page_count);
    void convert_pages(pdf_jpeg_file_result& result, const std::vector<int>& pages, int page_count);
    void take_drawn_page(pdf_jpeg_file_result& result, const rendered_page& drawn, int page_count,
                         held_temporaries& waiting);
    bool put_in_place(pdf_jpeg_file_result& result, const std::filesystem::path& drawn, const QFileInfo& jpeg,
                      held_temporaries& waiting);
    void stop_writing(pdf_jpeg_file_result& result, const QString& reason);
    QList<int> earlier_jpegs(const pdf_jpeg_file_result& result, const std::vector<int>& pages, int page_count) const;
    QStringList jpegs_of_other_runs(const pdf_jpeg_file_result& result, int page_count) const;
    void settle_folder(pdf_jpeg_file_result& result);
    bool remove_folder_in_the_way(const QFileInfo& jpeg, pdf_jpeg_file_result& result);
    void report(pdf_jpeg_progress::step at, const QFileInfo& pdf, int page = 0, int page_count = 0);

    pdf_engine& engine_;
    const pdf_jpeg_settings settings_;
    const QList<QFileInfo> pdfs_;
    progress_callback progress_;
    std::atomic<bool> cancel_requested_ = false;
    QFileInfo pdf_out_;
    QSet<QString> written_by_job_;  // absolute paths, so that a later PDF replaces them without a question
    std::unique_ptr<staged_output_folder> staging_;  // the new "JPEGS from" folder of the PDF being converted
};

// The one message that closes a job: a line for each problem (an unreadable PDF's reason on
// the line under it) and, for several PDFs, how many converted; else "PDF converted to JPEGS"
// when the last PDF converted all its selected pages. Under it, for each PDF, an earlier folder
// left undeleted and what qpdf repaired.
// A cancelled job tells only what it leaves of the PDF it stopped, as a failure there would: in a
// folder of the user's, the pages still the earlier run's, and an earlier "JPEGS from" folder
// kept. Empty when it leaves neither, or when the last PDF was skipped at the folder question (the
// user has just answered) and nothing was repaired.
QString closing_message(const pdf_jpeg_result& result);
