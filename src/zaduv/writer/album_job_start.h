#pragma once
// What the album job start decides before it hands the job over: its questions, the blank page
// of an uneven duplex album, the album name, the output groups by substrate or lamination, the
// worker's priority and the message the job ends with. Plain functions of the window's values.
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

struct album_writer_result;

// The question asked when the image list carries warning rows; empty when it carries none.
QString warning_question(int warnings);

// A duplex album prints its pages in pairs: the count must be even, or odd when the transparent
// sheet stands alone in front.
bool needs_blank_page(bool duplex, bool trans, qint64 page_count);

// Without "Combine Images" the album is named after its first image, without the extension;
// blank rows (no file) are passed over. Empty when the list holds no image.
QString first_image_album_name(const QList<QFileInfo>& files);

// The values that make the output groups.
struct album_group_input {
    bool separate_substrate = false, separate_lamination = false;
    int substrate_rows = 0, lamination_rows = 0;  // rows of the DEFAULTS tab's two lists
    QStringList paper, lamination;                // the names each group is saved under
    // PAGE INFO, one entry per album page: the page text (column 1), substrate and lamination.
    QStringList page_texts, page_substrates, page_laminations;
};

struct album_groups {
    // One entry per group: the page texts of its pages, each followed by " ".
    QStringList psel;
    // Pages of a job split by substrate (lamination) whose name has no group: they join group 0.
    QStringList unlisted;
};

// A group per substrate row when saving by substrate, per lamination row when saving by
// lamination, else one; each page goes to the group of its name (letter case ignored).
album_groups album_output_groups(const album_group_input& input);

// The names that the output groups receiving pages are saved under, in group order, when the
// job is saved by substrate or by lamination (empty for a group beyond its list); none otherwise.
QStringList named_groups_with_pages(const album_group_input& input);

// The question that reports the pages without a group of their own; empty when there are none.
QString unlisted_pages_question(const album_group_input& input, const QStringList& unlisted);

// "HIGH" updates keep the window responsive by running the writer below the window's priority.
QThread::Priority worker_priority(const QString& update_frequency);

// The page selection switch: "All" becomes "Others" while part, but not all, of the album has
// been written by this window's jobs, so the next job writes the missing pages only.
QString switched_page_selection(const QString& selection, qsizetype pages_saved, qint64 total_pages);

// The job's settings the end message reads, as the job took them.
struct album_end_settings {
    bool combine_jpegs = false, separate_substrate = false, separate_lamination = false;
    QString alb_wd, alb_ht;
    qint64 total_pages = 0;
    QString zaduv;  // the album name
};

// The message of a job that ended ("END"): it counts the files actually written and reports a
// print-folder copy that failed.
QString album_end_message(const album_writer_result& result, const album_end_settings& job);
