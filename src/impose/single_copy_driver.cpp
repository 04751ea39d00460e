#include "impose/single_copy_driver.h"

#include <cmath>

#include "shared/module1.h"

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
        if (file.filePath().isEmpty()) break;
        run << file;
    }
    return run;
}

QString imposed_message(const impose_result& result) {
    if (result.files.empty() || !result.files.back().written) return {};
    const int imposed = result.imposed();
    if (result.files.size() == 1 || imposed == 1)
        return QStringLiteral("Imposed PDF ") + result.files.back().pdf_out.fileName() + QStringLiteral(" created.");
    return QString::number(imposed) + QStringLiteral(" files imposed for single copy.");
}

QFileInfo result_to_open(const impose_result& result) {
    if (result.files.empty() || !result.files.back().written) return {};
    return result.files.back().pdf_out;
}
