/*
 * Settles what happens around an imposition run without touching a control or the PDF engine.
 * size_problem and files_of_run judge the input beforehand; closing_message and result_to_open
 * read the finished impose_result. The functions share no state, and an empty return value means
 * there is nothing to complain of, show or open.
 */
#include "impose/single_copy_driver.h"

#include <QStringList>
#include <cmath>

#include "shared/module1.h"

// Equal sizes pass: a sheet width of 320 takes a print width of 320 or -315, but not 321.
QString size_problem(const sheet_size_texts& sizes) {
    const double sh_wd = Module1::val(sizes.sh_wd), sh_ht = Module1::val(sizes.sh_ht);
    const double prt_wd = Module1::val(sizes.prt_wd), prt_ht = Module1::val(sizes.prt_ht);
    if (sh_wd == 0 || sh_ht == 0 || prt_wd == 0 || prt_ht == 0) return sizes_missing_message;
    // The job lays out the sizes without their signs, so they are compared so.
    if (std::abs(prt_wd) > std::abs(sh_wd) || std::abs(prt_ht) > std::abs(sh_ht)) return QStringLiteral("Improper Print area");
    return {};
}

QList<QFileInfo> files_of_run(const QList<QFileInfo>& files) {
    QList<QFileInfo> run;
    for (const QFileInfo& file : files) {
        // Entries behind the gap are dropped even when they name files.
        if (file.filePath().isEmpty()) break;
        run << file;
    }
    return run;
}

namespace {

QString failure_text(const impose_file_result& file) {
    return file.reason.isEmpty() ? file.problem : file.problem + QLatin1Char('\n') + file.reason;
}

// In a list of several files a message like "Sheet size is small." needs its file.
QString failure_line(const impose_file_result& file) {
    const QString name = file.pdf_in.fileName();
    const QString text = failure_text(file);
    return file.problem.contains(name) ? text : name + QStringLiteral(": ") + text;
}

QString imposed_count(const impose_result& result) {
    const QString files = QString::number(result.files.size());
    const int imposed = result.imposed();
    const QString count = imposed == static_cast<int>(result.files.size())
                              ? files
                              : QString::number(imposed) + QStringLiteral(" of ") + files;
    return count + QStringLiteral(" files imposed for single copy.");
}

}  // namespace

QString closing_message(const impose_result& result) {
    if (result.stopped || result.files.empty()) return {};
    if (result.files.size() == 1) {
        const impose_file_result& file = result.files.front();
        if (file.written) return QStringLiteral("Imposed PDF ") + file.pdf_out.fileName() + QStringLiteral(" created.");
        return file.problem.isEmpty() ? QString() : failure_text(file);
    }
    // A declined file has no problem text, so it gets no line and shows only in the count: three
    // inputs with one declined close as "2 of 3 files imposed for single copy."
    QStringList lines;
    for (const impose_file_result& file : result.files)
        if (!file.problem.isEmpty()) lines << failure_line(file);
    lines << imposed_count(result);
    return lines.join(QLatin1Char('\n'));
}

QFileInfo result_to_open(const impose_result& result) {
    // An earlier output is not offered in place of a failed last one.
    if (result.files.empty() || !result.files.back().written) return {};
    return result.files.back().pdf_out;
}
