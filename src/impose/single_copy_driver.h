#pragma once
// What the "IMPOSE" window's job driver decides before and after the imposition writer runs:
// the size check, the files a run takes and the closing message.
#include <QFileInfo>
#include <QList>
#include <QString>

#include "impose/single_copy_job.h"

// The sizes as typed, in the user's unit.
struct sheet_size_texts {
    QString sh_wd, sh_ht, prt_wd, prt_ht;
};

inline const QString sizes_missing_message = QStringLiteral("Please specify Sheet size and Print area");

// "Please specify Sheet size and Print area" when a size is 0 (only zero: a negative passes),
// "Improper Print area" when the print area is wider or taller than the sheet; else empty.
QString size_problem(const sheet_size_texts& sizes);

// The run's inputs: the list up to its first entry without a file.
QList<QFileInfo> files_of_run(const QList<QFileInfo>& files);

// The one message that closes a run. A run of one file: "Imposed PDF <name> created.", or what
// went wrong with the engine's reason on the line under it. Several files: "<n> files imposed
// for single copy." when every file was imposed; else a line for every failure (its input named
// first when the message does not name it) and then "<k> of <n> files imposed for single copy.".
// Empty for a stopped run, and for one file declined at the blank-pages question.
QString closing_message(const impose_result& result);

// The file to open when the user views imposed files: the last output, when the run's last
// file was written by it.
QFileInfo result_to_open(const impose_result& result);
