/*
 * Turns plain values of an album job into questions, group lists and the closing message, keeping
 * no state between calls. The question functions return an empty string when there is nothing to
 * ask. album_output_groups sends each page's text to one group, and named_groups_with_pages runs
 * it again on the same input so that positions in the result match the name list. After the job,
 * album_end_message takes the sentence files_message picks from the writer's result and appends
 * the problems it reports.
 */
#include "zaduv/writer/album_job_start.h"

#include "zaduv/writer/album_writer.h"

namespace {

// The index of the first name equal to `name`, letter case ignored; -1 when there is none.
qsizetype index_of_name(const QStringList& names, const QString& name) {
    // The first match wins, so of two rows with the same name only the earlier one receives pages.
    for (qsizetype index = 0; index < names.size(); ++index)
        if (names.at(index).compare(name, Qt::CaseInsensitive) == 0) return index;
    return -1;
}

}  // namespace

QString warning_question(int warnings) {
    if (warnings <= 0) return {};
    if (warnings == 1) return "There is one warning. Proceed ?";
    return "There are " + QString::number(warnings) + " warnings. Proceed ?";
}

bool needs_blank_page(bool duplex, bool trans, qint64 page_count) {
    if (!duplex) return false;
    const bool odd = page_count % 2 != 0;
    // Without the transparent sheet 7 pages need a blank one to make 8; with it, 8 pages need one
    // to make 9.
    return trans ? !odd : odd;
}

QString first_image_album_name(const QList<QFileInfo>& files) {
    for (const QFileInfo& file : files)
        if (!file.filePath().isEmpty()) return file.completeBaseName();
    return {};
}

album_groups album_output_groups(const album_group_input& input) {
    album_groups groups;
    if (input.separate_substrate) groups.psel.resize(input.substrate_rows);
    if (input.separate_lamination) groups.psel.resize(groups.psel.size() + input.lamination_rows);
    const bool split = !groups.psel.isEmpty();
    // Group 0 must exist even with nothing to split by, because pages without a match are added to
    // it; they are then not listed as unlisted.
    if (!split) groups.psel.resize(1);
    const auto group_of = [&](const QStringList& names, const QStringList& page_names, qsizetype page) {
        const qsizetype index = index_of_name(names, page_names.value(page));
        // A name found past the last group counts as not found, which keeps the index into psel in
        // range: with 2 groups, index 2 gives -1.
        return index < groups.psel.size() ? index : -1;
    };
    // For substrates Matt and Gloss in two rows, pages 1, 2 and 3 on gloss, matt and silk give the
    // groups "2 3 " and "1 ", with page 3 unlisted.
    for (qsizetype page = 0; page < input.page_texts.size(); ++page) {
        qsizetype group = -1;
        if (input.separate_substrate) group = group_of(input.paper, input.page_substrates, page);
        if (group < 0 && input.separate_lamination) group = group_of(input.lamination, input.page_laminations, page);
        if (group < 0) {
            if (split) groups.unlisted << input.page_texts.at(page);
            group = 0;
        }
        groups.psel[group] += input.page_texts.at(page) + " ";
    }
    return groups;
}

QStringList named_groups_with_pages(const album_group_input& input) {
    if (!input.separate_substrate && !input.separate_lamination) return {};
    const QStringList& names = input.separate_substrate ? input.paper : input.lamination;
    const QStringList psel = album_output_groups(input).psel;
    QStringList named;
    for (qsizetype group = 0; group < psel.size(); ++group)
        if (!psel[group].trimmed().isEmpty()) named << names.value(group);
    return named;
}

QString unlisted_pages_question(const album_group_input& input, const QStringList& unlisted) {
    if (unlisted.isEmpty()) return {};
    const QString material = input.separate_substrate ? "substrate" : "lamination";
    const QString pages = unlisted.size() == 1 ? "Page " + unlisted.front() + " has a "
                                               : "Pages " + unlisted.join(", ") + " have a ";
    return pages + material + " that is not in the " + material + " list; saved with the first " + material +
           ". Proceed ?";
}

QThread::Priority worker_priority(const QString& update_frequency) {
    return update_frequency.compare("HIGH", Qt::CaseInsensitive) == 0 ? QThread::LowPriority
                                                                       : QThread::NormalPriority;
}

QString switched_page_selection(const QString& selection, qsizetype pages_saved, qint64 total_pages) {
    // With 3 of 10 pages saved "All" gives way to "Others"; with 0 or 10 saved it stays.
    if (selection.compare("All", Qt::CaseInsensitive) == 0 && pages_saved > 0 && pages_saved < total_pages)
        return "Others";
    return selection;
}

namespace {

// Entries "0" are not counted as printed: "1", "0", "2" make two pages.
qsizetype printed_pages(const QStringList& pdf_pages) {
    return pdf_pages.size() - pdf_pages.count("0");
}

QString whole_album_message(const album_writer_result& result, qint64 total_pages, qsizetype pages) {
    const QString file = QFileInfo(result.pdf_out).fileName();
    const QString of_total = pages == total_pages ? QString() : " of " + QString::number(total_pages);
    return "PDF " + file + " created with " + QString::number(pages) + of_total + " pages.";
}

QString files_message(const album_writer_result& result, const album_end_settings& job) {
    const qsizetype written = result.files_written.size();
    if (written == 0) return "No PDF created.";
    if (!job.combine_jpegs) return QString::number(written) + " PDFs created.";
    const bool separated = job.separate_substrate || job.separate_lamination;
    // Each group's file: one message naming a single file would hide the others.
    if (separated && written > 1) return QString::number(written) + " PDFs created for " + job.zaduv + ".";
    const qsizetype printed = printed_pages(result.pdf_pages);
    // The full page total is reported when every page was printed or when both album dimensions
    // are empty; otherwise 8 printed pages of 10 read "8 of 10".
    if (printed == job.total_pages || (job.alb_wd.isEmpty() && job.alb_ht.isEmpty()))
        return whole_album_message(result, job.total_pages, job.total_pages);
    if (separated) return "1 PDF created for " + job.zaduv + ".";
    return whole_album_message(result, job.total_pages, printed);
}

}  // namespace

QString album_end_message(const album_writer_result& result, const album_end_settings& job) {
    QString message = files_message(result, job);
    // Each problem gets its own line after the file count, even when no PDF was created.
    for (const QString& problem : {result.print_copy_problem, result.face_record_problem})
        if (!problem.isEmpty()) message += "\n" + problem;
    return message;
}
