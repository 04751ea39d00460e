#include "pdftools/pdf_jpeg_job.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <filesystem>

#include "pdf/pdf_engine.h"
#include "pdf/replace_file.h"
#include "pdftools/pdf_jpeg_names.h"
#include "pdftools/read_notes.h"
#include "shared/module1.h"
#include "shared/output_folder.h"
#include "shared/page_selection.h"

namespace {

std::filesystem::path engine_path(const QFileInfo& file) { return file.filesystemAbsoluteFilePath(); }

QFileInfo folder_for(const QFileInfo& pdf, const pdf_jpeg_settings& settings) {
    switch (settings.fc) {
        case destination::current_folder: return QFileInfo(pdf.absolutePath());
        case destination::default_folder: return QFileInfo(pdf.dir(), jpegs_folder_name(pdf));
        case destination::select_folder: return settings.chosen_folder;
    }
    return {};
}

QString page_errors(const QList<int>& pages) {
    QStringList errors;
    for (int page : pages) errors << "Page " + QString::number(page) + " Error";
    return errors.join(", ");
}

QString failure_line(const pdf_jpeg_file_result& file) {
    const QString name = file.pdf.fileName();
    switch (file.outcome) {
        case pdf_outcome::unreadable: return "Unable to read PDF " + name + "\n" + file.reason;
        case pdf_outcome::files_kept:
        case pdf_outcome::folder_failed:
        case pdf_outcome::stopped: return file.problem;
        case pdf_outcome::converted:
            if (file.selected_pages == 0) return "No page selected in " + name;
            if (!file.failed_pages.isEmpty()) return name + " : " + page_errors(file.failed_pages);
            return {};
        case pdf_outcome::cancelled:
            if (file.earlier_pages.isEmpty()) return {};
            return "Converting " + name + " was stopped in " + folder_written(file.folder);
        case pdf_outcome::skipped: return {};
    }
    return {};
}

QString earlier_pages_line(const QList<int>& pages) {
    if (pages.size() == 1) return "The JPEG of page " + QString::number(pages.first()) + " is from the earlier run.";
    return "The JPEGs of pages " + page_ranges(pages) + " are from the earlier run.";
}

// Named in full when few, else by the first two and the last, with the count. Only their names are
// known: a customer's own menu_2024.jpg is named like page 2024 of menu.pdf.
QString other_runs_line(const pdf_jpeg_file_result& file) {
    const QStringList& names = file.other_runs_jpegs;
    if (names.isEmpty()) return {};
    const QString where = " in " + folder_written(file.folder) + ": ";
    if (names.size() == 1)
        return "A file named like a JPEG of " + file.pdf.fileName() + " stays" + where + names.first();
    const QString listed =
        names.size() <= 4 ? names.join(", ") : names[0] + ", " + names[1] + QString::fromUtf8(" \u2026 ") + names.last();
    return QString::number(names.size()) + " files named like JPEGs of " + file.pdf.fileName() + " stay" + where +
           listed;
}

QString problem_line(const pdf_jpeg_file_result& file) {
    QStringList lines{failure_line(file)};
    if (file.earlier_kept) lines << earlier_jpegs_kept(file.folder);
    if (!file.earlier_pages.isEmpty()) lines << earlier_pages_line(file.earlier_pages);
    lines.removeAll(QString());
    return lines.join('\n');
}

bool all_selected_written(const pdf_jpeg_file_result& file) {
    return file.outcome == pdf_outcome::converted && file.selected_pages > 0 && file.failed_pages.isEmpty();
}

// Told after the problems of several PDFs, so the user knows the others are done.
QString converted_count(const std::vector<pdf_jpeg_file_result>& files) {
    const auto converted = std::count_if(files.begin(), files.end(), all_selected_written);
    return QString::number(converted) + " of " + QString::number(files.size()) + " PDFs converted to JPEGS";
}

QString outcome_message(const pdf_jpeg_result& result) {
    QStringList problems;
    for (const pdf_jpeg_file_result& file : result.files) {
        const QString line = problem_line(file);
        if (!line.isEmpty()) problems << line;
    }
    if (!problems.isEmpty()) {
        if (result.files.size() > 1) problems << converted_count(result.files);
        return problems.join('\n');
    }
    const bool last_converted = !result.files.empty() && result.files.back().outcome == pdf_outcome::converted;
    return last_converted ? QStringLiteral("PDF converted to JPEGS") : QString();
}

// What the PDF a cancel stopped leaves in its folder, told as a failure at that point tells it.
QString stopped_message(const pdf_jpeg_result& result) {
    QStringList lines;
    for (const pdf_jpeg_file_result& file : result.files)
        if (file.outcome == pdf_outcome::cancelled) lines << problem_line(file);
    lines.removeAll(QString());
    return lines.join('\n');
}

QStringList jpeg_names(const QFileInfo& pdf, const std::vector<int>& pages, int page_count) {
    QStringList names;
    for (int page : pages) names << jpeg_file_name(pdf, page, page_count);
    return names;
}

bool leads_to_folder_of(const QFileInfo& folder, const QFileInfo& pdf) {
    return QFileInfo(folder.absoluteFilePath()).canonicalFilePath() == QFileInfo(pdf.absolutePath()).canonicalFilePath();
}

QString undeletable(const QFileInfo& jpeg, const std::error_code& error) {
    return "Unable to delete existing " + jpeg.fileName() + "\n" + "I/O Error Code : " + QString::number(error.value());
}

}  // namespace

pdf_jpeg_job::pdf_jpeg_job(pdf_engine& engine, pdf_jpeg_settings settings, QList<QFileInfo> pdfs)
    : engine_(engine), settings_(std::move(settings)), pdfs_(std::move(pdfs)) {}

pdf_jpeg_job::~pdf_jpeg_job() = default;

pdf_jpeg_result pdf_jpeg_job::run() {
    pdf_jpeg_result result;
    for (const QFileInfo& pdf : pdfs_) {
        if (cancel_requested_) break;
        report(pdf_jpeg_progress::step::pdf_begun, pdf);
        result.files.push_back(write_pdf(pdf));
        report(pdf_jpeg_progress::step::pdf_ended, pdf);
    }
    result.cancelled = cancel_requested_;
    result.pdf_out = pdf_out_;
    return result;
}

// The folder and the files in it are touched only once the PDF is read and its selection holds a
// page: a PDF that cannot be read, or selects nothing, leaves the JPEGs of an earlier run alone.
pdf_jpeg_file_result pdf_jpeg_job::write_pdf(const QFileInfo& pdf) {
    pdf_jpeg_file_result result;
    result.pdf = pdf;
    result.folder = folder_for(pdf, settings_);
    if (const int page_count = open_pdf(result); page_count > 0) {
        const std::vector<int> pages =
            selected_pages(expand_page_selection(settings_.page_selection, page_count), page_count);
        result.selected_pages = static_cast<int>(pages.size());
        if (pages.empty()) pdf_out_ = QFileInfo();
        if (!pages.empty() && prepare_folder(result, pages, page_count)) {
            pdf_out_ = QFileInfo();
            convert_pages(result, pages, page_count);
            settle_folder(result);
        }
        result.repair_warnings = engine_.get_in_warnings();
    }
    engine_.free_pdf();
    return result;
}

// The PDF's page count; 0, with the reason kept, when it cannot be read or has no pages.
int pdf_jpeg_job::open_pdf(pdf_jpeg_file_result& result) {
    const bool opened = engine_.open_import_file(engine_path(result.pdf), 0, "") >= 0;
    const int page_count = opened ? engine_.get_in_page_count() : 0;
    if (page_count < 1) {
        result.outcome = pdf_outcome::unreadable;
        result.reason = opened ? QStringLiteral("The PDF has no pages") : QString::fromStdString(engine_.last_error());
    }
    return page_count;
}

// A "JPEGS from" folder is replaced after the question, unless a PDF of the job lies in it, which
// the replacing would delete; the new files are written beside it until they are complete. One
// reached through a link is the user's, and after a question that says so its JPEGs are replaced
// in it one by one; one that leads to the PDF's own folder is that folder. Any other folder is the
// user's own: its JPEG files are replaced only when this job wrote them or the user agrees. What
// takes no JPEGs (a file, a link to no folder) stops the PDF before anything is asked.
bool pdf_jpeg_job::prepare_folder(pdf_jpeg_file_result& result, const std::vector<int>& pages, int page_count) {
    const bool linked = reached_through_link(result.folder);
    if (settings_.fc != destination::default_folder || (linked && leads_to_folder_of(result.folder, result.pdf)))
        return replace_files_of_others(result, pages, page_count);
    std::optional<QString> refusal = folder_refusal(result.folder);
    if (!refusal && !linked) refusal = input_inside_folder(result.folder, pdfs_);
    if (refusal) {
        result.outcome = pdf_outcome::folder_failed;
        result.problem = *refusal;
        return false;
    }
    if (!output_folder_may_be_replaced(result.folder, "the JPEGs of " + result.pdf.fileName())) {
        result.outcome = pdf_outcome::skipped;
        return false;
    }
    if (linked) return true;
    auto staging = std::make_unique<staged_output_folder>(result.folder);
    if (!staging->problem().isEmpty()) {
        result.outcome = pdf_outcome::folder_failed;
        result.problem = staging->problem();
        result.earlier_kept = staging->replaces_earlier();
        return false;
    }
    staging_ = std::move(staging);
    return true;
}

bool pdf_jpeg_job::replace_files_of_others(pdf_jpeg_file_result& result, const std::vector<int>& pages,
                                           int page_count) {
    const QDir folder(result.folder.absoluteFilePath());
    QStringList existing;
    for (int page : pages) {
        const QFileInfo jpeg(folder, jpeg_file_name(result.pdf, page, page_count));
        if ((jpeg.exists() || jpeg.isSymLink()) && !written_by_job_.contains(jpeg.absoluteFilePath()))
            existing << QDir::toNativeSeparators(jpeg.absoluteFilePath());
    }
    if (existing.isEmpty()) return true;
    const QString others = existing.size() > 1 ? " and " + QString::number(existing.size() - 1) + " more" : QString();
    if (Module1::confirm("Over write " + existing.first() + others + " ?")) return true;
    result.outcome = pdf_outcome::files_kept;
    result.problem = result.pdf.fileName() + " skipped: its JPEG files in " +
                     QDir::toNativeSeparators(folder.absolutePath()) + " were kept";
    return false;
}

// Several pages are drawn at once; a page is reached when it is handed to the renderer, so the
// bar runs ahead of the written files by the pages being drawn, and a cancel or a stop lets
// those pages finish. The first JPEG, in page order, that cannot be written or replaced stops the
// PDF: every later page would meet the same folder, and none may be replaced once one before it
// kept its earlier JPEG.
void pdf_jpeg_job::convert_pages(pdf_jpeg_file_result& result, const std::vector<int>& pages, int page_count) {
    report(pdf_jpeg_progress::step::pages_counted, result.pdf, 0, page_count);
    const QDir folder(result.folder.absoluteFilePath());
    // What a killed run left hidden of these JPEGs goes before this run adds its own.
    if (!staging_) remove_abandoned_temporaries_of(result.folder, jpeg_names(result.pdf, pages, page_count));
    // The JPEGs of a folder of the user's own are drawn under hidden names beside them and put in
    // place in page order, whichever drawing thread finishes first: so the first JPEG that cannot
    // be written or replaced stops the PDF with every later page's earlier JPEG as it was.
    held_temporaries waiting;
    auto next_selected = pages.begin();
    int next_page = 1;
    auto next = [&]() -> std::optional<page_to_render> {
        while (next_page <= page_count) {
            const int page = next_page++;
            // The bar counts every page of the PDF, selected or not.
            report(pdf_jpeg_progress::step::page_reached, result.pdf, page, page_count);
            if (cancel_requested_) {
                result.outcome = pdf_outcome::cancelled;
                return std::nullopt;
            }
            if (result.outcome == pdf_outcome::stopped) return std::nullopt;
            if (next_selected == pages.end() || *next_selected != page) continue;
            ++next_selected;
            const QString name = jpeg_file_name(result.pdf, page, page_count);
            if (staging_) return page_to_render{page, engine_path(QFileInfo(QDir(staging_->path()), name))};
            return page_to_render{page, waiting.beside(engine_path(QFileInfo(folder, name))), &waiting};
        }
        return std::nullopt;
    };
    auto done = [&](const rendered_page& drawn) { take_drawn_page(result, drawn, page_count, waiting); };
    engine_.render_import_pages(settings_.resolution_dpi, pixel_format_for(settings_.cspace).value_or(-1), next, done);
    if (staging_) return;
    result.earlier_pages = earlier_jpegs(result, pages, page_count);
    result.other_runs_jpegs = jpegs_of_other_runs(result, page_count);
}

// Pages come in page order. A "JPEGS from" folder's new files are drawn straight into its staging
// folder, which takes the folder's place whole or not at all.
void pdf_jpeg_job::take_drawn_page(pdf_jpeg_file_result& result, const rendered_page& drawn, int page_count,
                                   held_temporaries& waiting) {
    if (result.outcome != pdf_outcome::stopped && drawn.written) {
        const QFileInfo jpeg(QDir(result.folder.absoluteFilePath()),
                             jpeg_file_name(result.pdf, drawn.request.page, page_count));
        if (!staging_ && !put_in_place(result, drawn.request.jpeg, jpeg, waiting)) return;
        result.written << jpeg;
        written_by_job_.insert(jpeg.absoluteFilePath());
        pdf_out_ = jpeg;  // a stop leaves the later pages' JPEGs from the earlier run: never shown as new
        return;
    }
    waiting.discard(drawn.request.jpeg);
    if (result.outcome == pdf_outcome::stopped) return;
    if (drawn.unwritable)
        stop_writing(result, QString::fromStdString(drawn.error));
    else
        result.failed_pages << drawn.request.page;
}

// An earlier JPEG that cannot be replaced stops the PDF as one that cannot be deleted does.
bool pdf_jpeg_job::put_in_place(pdf_jpeg_file_result& result, const std::filesystem::path& drawn,
                                const QFileInfo& jpeg, held_temporaries& waiting) {
    if (!remove_folder_in_the_way(jpeg, result)) {
        waiting.discard(drawn);
        return false;
    }
    std::error_code error;
    if (waiting.put_in_place(drawn, engine_path(jpeg), error)) return true;
    if (error == temporary_taken_away()) {
        stop_writing(result, "The page drawn for " + jpeg.fileName() +
                                 " was removed from the folder before it could take its name");
        return false;
    }
    if (!jpeg.exists() && !jpeg.isSymLink()) {
        stop_writing(result, QString::fromStdString(error.message()));
        return false;
    }
    result.outcome = pdf_outcome::stopped;
    result.problem = undeletable(jpeg, error);
    return false;
}

void pdf_jpeg_job::stop_writing(pdf_jpeg_file_result& result, const QString& reason) {
    result.outcome = pdf_outcome::stopped;
    result.problem = "Unable to write JPEG files in " + folder_written(result.folder) + " : " + reason;
}

// The selected pages whose JPEG is there and was not written by this job.
QList<int> pdf_jpeg_job::earlier_jpegs(const pdf_jpeg_file_result& result, const std::vector<int>& pages,
                                       int page_count) const {
    const QDir folder(result.folder.absoluteFilePath());
    QList<int> earlier;
    for (int page : pages) {
        const QFileInfo jpeg(folder, jpeg_file_name(result.pdf, page, page_count));
        if (jpeg.isFile() && !written_by_job_.contains(jpeg.absoluteFilePath())) earlier << page;
    }
    return earlier;
}

QStringList pdf_jpeg_job::jpegs_of_other_runs(const pdf_jpeg_file_result& result, int page_count) const {
    const QDir folder(result.folder.absoluteFilePath());
    QList<std::pair<int, QString>> found;
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files)) {
        const std::optional<int> page = page_of_jpeg_name(file.fileName(), result.pdf);
        if (page && (*page < 1 || *page > page_count || jpeg_file_name(result.pdf, *page, page_count) != file.fileName()) &&
            !written_by_job_.contains(file.absoluteFilePath()))
            found.append({*page, file.fileName()});
    }
    std::sort(found.begin(), found.end());
    QStringList names;
    for (const auto& [page, name] : found) names << name;
    return names;
}

// With no earlier folder to keep, the pages drawn by a run that reached its end stay, as in any
// other folder; a stopped or cancelled run leaves none.
void pdf_jpeg_job::settle_folder(pdf_jpeg_file_result& result) {
    if (!staging_) return;
    const std::unique_ptr<staged_output_folder> staging = std::move(staging_);
    if (staging->takes_run(result.outcome == pdf_outcome::converted, result.failed_pages.isEmpty())) {
        const std::optional<QString> problem = staging->put_in_place();
        result.leftover = staging->leftover();
        if (!problem) return;
        result.outcome = pdf_outcome::folder_failed;
        result.problem = *problem;
    }
    result.written.clear();
    pdf_out_ = QFileInfo();  // the file of that name, if any, is the earlier run's
    result.earlier_kept = staging->replaces_earlier();
}

// An earlier JPEG stays until the complete new one is renamed over it, so a failed page leaves it
// as it was; only a folder of that name, which no file can be renamed over, goes first.
bool pdf_jpeg_job::remove_folder_in_the_way(const QFileInfo& jpeg, pdf_jpeg_file_result& result) {
    std::error_code error;
    const std::filesystem::path path = engine_path(jpeg);
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error)) ||
        std::filesystem::remove(path, error))
        return true;
    result.outcome = pdf_outcome::stopped;
    result.problem = undeletable(jpeg, error);
    return false;
}

void pdf_jpeg_job::report(pdf_jpeg_progress::step at, const QFileInfo& pdf, int page, int page_count) {
    if (progress_) progress_({at, pdf, page, page_count});
}

QString closing_message(const pdf_jpeg_result& result) {
    if (result.cancelled) return stopped_message(result);
    QStringList paragraphs{outcome_message(result)};
    for (const pdf_jpeg_file_result& file : result.files)
        paragraphs << other_runs_line(file) << file.leftover << repair_note(file.pdf.fileName(), file.repair_warnings);
    paragraphs.removeAll(QString());
    return paragraphs.join('\n');
}
