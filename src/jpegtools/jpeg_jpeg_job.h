#pragma once
// One "JPEG to JPEG" job: every listed JPEG re-encoded into the output folder, several files
// side by side, written in list order. Plain class: the window's worker thread runs it, tests
// and benchmarks call it directly.
#include <QFileInfo>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

#include "shared/output_folder.h"

namespace Magick {
class Image;
}

// The job's private copy of the window's settings and of the list's per-row values.
struct jpeg_jpeg_settings {
    int m_max_res = 200;          // ppi of the written files
    int m_max_quality = 90;       // JPEG quality
    double m_extend_image = 0;    // overlap of two parts, in pref_unit
    QList<int> m_res;             // per file: its ppi at the size shown in the list
    QList<int> m_parts;           // per file: parts to cut it into; 1 or less writes it whole
    QList<int> m_rot;             // per file: clockwise turn in degrees
    QString nf;                   // the "New_Jpegs" output folder
    QString pref_unit = "mm";     // unit of m_extend_image
    bool side_by_side = true;     // parts side by side ("Hor"), else one above the other
};

struct jpeg_jpeg_failure {
    QString file;      // the input file's name
    QString reason;    // the library's message
};

struct jpeg_jpeg_result {
    int written = 0;                        // output files completed
    QList<jpeg_jpeg_failure> failed;        // inputs not (wholly) written
    bool cancelled = false;
};

// The message that ends a job: the count written, then the files that failed, each failure's
// reason on a line of its own under them.
QString job_summary(const jpeg_jpeg_result& result);

// A job run into "New_Jpegs" as the window starts it: the folder step, then the files.
struct new_jpegs_result {
    folder_outcome folder = folder_outcome::ready;  // kept: "No" to the question; failed: problem says why
    QString problem;             // "Unable to create <folder>" or "Unable to replace <folder>", the reason below
    jpeg_jpeg_result files;      // written counts what "New_Jpegs" holds of this run
    bool earlier_kept = false;   // the earlier "New_Jpegs" was left as it was and the new files deleted
    QString leftover;            // "Unable to delete <where the earlier folder lies>" and the reason
};

// The one message that closes a run: the folder's problem or the job's summary, then whether the
// earlier "New_Jpegs" was kept, then what is left of it. Empty after "No" to the question.
QString closing_message(const QFileInfo& folder, const new_jpegs_result& run);

// Why a job must not start (the system's message), or nullopt. pixels: each file's pixel size.
std::optional<QString> job_refusal(const jpeg_jpeg_settings& settings,
                                   const QList<QFileInfo>& files,
                                   const QList<QSize>& pixels);

class jpeg_jpeg_job {
public:
    jpeg_jpeg_job(jpeg_jpeg_settings settings, QList<QFileInfo> files);

    // Writes into the folder nf, which is there. Calls progress(n) as it begins the n-th file
    // (from 1), from whichever of its threads begins it; the calls never overlap and n only rises.
    jpeg_jpeg_result run(const std::function<void(int)>& progress);

    // Asks "Over write <nf> ?" through the question layer when nf is there. The new files are
    // written beside it and take its place once the job ends uncancelled with every file written,
    // or with no earlier folder to keep; else they are deleted and the earlier folder stays as it
    // was. An nf reached through a link is the user's: after a question that says so, each new
    // file takes the place of its earlier one in it as it is written, and its other files stay.
    // An nf that can take no files (a file, a link to no folder) ends the job before any question.
    new_jpegs_result run_into_new_jpegs(const std::function<void(int)>& progress);

    // Safe from any thread: the job stops before its next step; no output is left half written.
    void cancel() { cancel_job = true; }

    // Files re-encoded at once: bounded by the cores the process may use and by the free
    // memory over what the largest file needs.
    int workers() const;
    // A file is begun no more than so many files per worker past the first one not yet written.
    static constexpr int files_ahead_per_worker = 4;

private:
    struct encoded_file;
    class list_order_writer;

    // The names of every JPEG the job writes.
    QStringList output_file_names() const;
    jpeg_jpeg_result write_into(const QString& folder, const std::function<void(int)>& progress);
    void work(const std::function<int()>& next_file, list_order_writer& writer) const;
    // Re-encodes entry i into memory; throws on any failure, keeping the parts encoded before it.
    void convert(int i, encoded_file& out) const;
    void encode_jpeg(Magick::Image& image, const QString& name, encoded_file& out) const;
    void stop_when_cancelled() const;

    const jpeg_jpeg_settings settings;
    const QList<QFileInfo> files;
    std::atomic<bool> cancel_job{false};
};

