/*
 * Answers questions about file types from one constant table of seven rows. Filter texts, type
 * names joined by ";", are resolved to pointers into that table, and the pointers are then
 * compared for membership or turned into dialog filters. Names that match no row are dropped
 * silently on the way. An enum indexes the table by position, so both must keep the same order.
 */
#include "shared/file_types1.h"

namespace FileTypes1 {

namespace {

// Row numbers in members(), counted from 0. A row inserted there without an enumerator in the same
// place would make the accessors after it return a neighbour; template_ and script hold places 2
// and 3.
enum member_index { pdf, text, template_, script, jpeg, png, image_tiff };

QStringList extensions_of(const FileType& type) {
    QStringList extensions = type.Extensions.split(QLatin1Char(';'));
    for (QString& extension : extensions) extension.remove(0, 1);  // the leading "."
    return extensions;
}

// Camera files are often named in capitals, and the dialogs match patterns exactly.
QStringList patterns_of(const FileType& type) {
    QStringList patterns;
    for (const QString& extension : extensions_of(type)) {
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    }
    return patterns;
}

// "PDF files", "JPEG, PNG and TIFF files": the kinds in the order given, the first letter raised.
QString description_of(const QList<const FileType*>& types) {
    QStringList kinds;
    for (const FileType* type : types) kinds << type->kind;
    // takeLast needs at least one type, which name_filters sees to. A single type leaves kinds
    // empty, so no "and" is written.
    const QString last = kinds.takeLast();
    QString description = kinds.isEmpty() ? last : kinds.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    description[0] = description[0].toUpper();
    return description + QStringLiteral(" files");
}

QString name_filter(const QList<const FileType*>& types) {
    QStringList patterns;
    for (const FileType* type : types) patterns << patterns_of(*type);
    return description_of(types) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

const FileType* member_named(const QString& name) {
    for (const FileType& type : members()) {
        if (type.Name.compare(name, Qt::CaseInsensitive) == 0) return &type;
    }
    return nullptr;
}

QList<const FileType*> members_named_in(const QString& filter_text) {
    QList<const FileType*> named;
    for (const QString& name : filter_text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (const FileType* type = member_named(name)) named << type;
    }
    return named;
}

}  // namespace

const QList<FileType>& members() {
    static const QList<FileType> set = {
        {QStringLiteral("application/pdf"), QStringLiteral(".pdf"), QStringLiteral("PDF")},
        {QStringLiteral("text/plain"),
         QStringLiteral(".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt"),
         QStringLiteral("text")},
        {QStringLiteral("template"), QStringLiteral(".stp"), QStringLiteral("template")},
        {QStringLiteral("script"), QStringLiteral(".sts"), QStringLiteral("script")},
        {QStringLiteral("image/jpeg"), QStringLiteral(".jfif;.jpe;.jpeg;.jpg"), QStringLiteral("JPEG")},
        {QStringLiteral("image/png"), QStringLiteral(".png"), QStringLiteral("PNG")},
        {QStringLiteral("image/tiff"), QStringLiteral(".jfx;.tif;.tiff"), QStringLiteral("TIFF")},
    };
    return set;
}

const FileType& Pdf() { return members()[pdf]; }
const FileType& Text() { return members()[text]; }
const FileType& Jpeg() { return members()[jpeg]; }
const FileType& Png() { return members()[png]; }
const FileType& ImageTiff() { return members()[image_tiff]; }

QString All() { return filter(members()); }

QString filter(const QList<FileType>& types) {
    QStringList names;
    for (const FileType& type : types) names << type.Name;
    return names.join(QLatin1Char(';'));
}

QString type_name(const QFileInfo& file) {
    // The part after the last dot: "a.b.PDF" gives "PDF". A name without a dot gives an empty
    // suffix, which equals no extension in the table.
    const QString suffix = file.suffix();
    for (const FileType& type : members()) {
        if (extensions_of(type).contains(suffix, Qt::CaseInsensitive)) return type.Name;
    }
    return {};
}

bool is_member(const QFileInfo& file, const QString& filter_text) {
    // A file of no member gives an empty name, and member_named returns null for it. Comparing
    // addresses is enough, as both sides point into the same static list.
    const FileType* type = member_named(type_name(file));
    return type && members_named_in(filter_text).contains(type);
}

QStringList name_filters(const QString& filter_text) {
    const QList<const FileType*> named = members_named_in(filter_text);
    QStringList filters;
    // "image/jpeg;image/png" yields three entries, "image/png" just one, and a text without a
    // known name an empty list.
    if (named.size() > 1) filters << name_filter(named);
    for (const FileType* type : named) filters << name_filter({type});
    return filters;
}

}  // namespace FileTypes1
