#pragma once
// The program's file types: what open and save dialogs offer and what lists and buttons
// accept by drag and drop. A file belongs to a type by its extension, in any letter case.
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

namespace FileTypes1 {

struct FileType {
    QString Name;        // a MIME type for the five kinds that have one
    QString Extensions;  // each with its leading ".", joined by ";"
    QString kind;        // how a file dialog names it: "PDF", "text", "JPEG"
};

// The members, built on first use and never changed, so any thread may read them.
const FileType& Pdf();
const FileType& Text();
const FileType& Jpeg();
const FileType& Png();
const FileType& ImageTiff();
// All seven members in set order; "template" and "script" are reached only here.
const QList<FileType>& members();
// The names of all seven members in set order, joined by ";".
QString All();

// A filter text: the members' names in the order given, joined by ";".
QString filter(const QList<FileType>& types);
// The name of the member the file's extension belongs to; empty for a file of no member.
QString type_name(const QFileInfo& file);
// True when the file belongs to a member named in the filter text (names in any letter case).
bool is_member(const QFileInfo& file, const QString& filter_text);
// QFileDialog name filters, each a readable name with its patterns ("PDF files (*.pdf *.PDF)"):
// for several members one entry taking them all ("JPEG, PNG and TIFF files (...)"), then one
// entry per member, in the order the filter text names them.
QStringList name_filters(const QString& filter_text);

}  // namespace FileTypes1
