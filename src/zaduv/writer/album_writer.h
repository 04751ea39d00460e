#pragma once
// The album job: writes the album's sheets as PDF files (one per output group, or one per sheet
// face), the split-page JPEG files and the print-folder copy. A plain class run on a worker: the
// window fills album_job_settings, starts run() through its job_runner and shows the result.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include "zaduv/model/album_job_settings.h"
#include "zaduv/model/description_variables.h"

class pdf_engine;

struct album_writer_callbacks {
    // Cells visited in the current output group (restarts at 0 for every group).
    std::function<void(int pages_done)> progress;
    // While an output file is finished after its last sheet: how much of it is in the file,
    // 0 to 100, reaching 100 when it is complete.
    std::function<void(int percent)> file_written;
    // A Yes/No question from the worker, blocking until answered; true for Yes. The window
    // passes it to Module1::confirm, which answers "No" when the window closes.
    std::function<bool(const QString& question)> question;
    // The same for a question whose "Yes" gives up files that are not this album's: the window
    // passes it to Module1::confirm_defaulting_no. Unset: asked through question.
    std::function<bool(const QString& question)> question_defaulting_no;
    // Polled at every group, face and cell: true stops the job ("Process aborted.").
    std::function<bool()> cancelled;
    // The variables form for a text with user variables, blocking until it closes (vertical
    // albums ask again at every output group): the filled text, the text unchanged after
    // "Cancel", nothing when the window closed on it, which stops the job. The window passes
    // Module1::fill_variables. Unset: the texts stay as they are.
    variables_form variables;
    // What the job is doing while it lays out no page (waiting for another job), for the window to
    // show in place of its progress; empty once it is over.
    std::function<void(const QString& status)> status;
};

struct album_writer_result {
    QString status;             // "END" or "ERROR"
    QString message;            // the reason shown on "ERROR"; empty on "END"
    QStringList files_written;  // native paths of the PDF files completed, each once, by when last written
    QString pdf_out;            // the output file named last (shown in the completion message)
    QStringList pdf_pages;      // the last group's page list with its filler entries
    qint64 out_files = 0;       // groups written when the job is saved by substrate / lamination
    // The printed-pages memory after the job: the pages of the files it completed and left on disk.
    QStringList printed_pages;
    QString print_copy_problem; // why the print-folder copy failed; empty when done or not asked
    // Per-face output: that the folder's record of faces could not be read or written, and why;
    // empty when it was.
    QString face_record_problem;
};

// Why the job cannot be written, found from its settings alone, so that the window refuses it
// before it asks anything: sheets that cannot be printed, no folder to write into, a file name
// taken from a picture or a substrate or lamination that no file may have, or split pages that
// would replace its pictures. nullopt when nothing stands in the way.
std::optional<QString> album_job_refusal(const album_job_settings& settings);

class album_writer {
public:
    // The settings are copied; the engine is used for one document at a time and left without one.
    album_writer(const album_job_settings& settings, pdf_engine& engine, album_writer_callbacks callbacks);
    ~album_writer();
    album_writer(const album_writer&) = delete;
    album_writer& operator=(const album_writer&) = delete;

    album_writer_result run();

private:
    struct state;
    friend std::optional<QString> album_job_refusal(const album_job_settings& settings);
    album_job_settings settings_;
    pdf_engine& engine_;
    album_writer_callbacks callbacks_;
};
