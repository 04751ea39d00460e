#pragma once
// An album template as text: a header line "Name*type_format" and one line "Name*key*value" per
// key, the lines joined by a carriage return. The key table below fixes the keys, their order,
// the control each value comes from, the form it is written in and how it is applied again; the
// block builder and the window's applier both walk it, so the order lives here only.
#include <QList>
#include <QString>
#include <QStringList>
#include <span>

// How a value is written.
enum class template_form {
    measurement,  // the field's text followed by the user's unit word ("12.50mm"; "mm" when empty)
    text,         // the field's text as it stands
    flag,         // "1" checked, "0" not
    row_index,    // the selected row from 0, -1 for none
    row_text,     // the selected row's text
    number,       // a whole number
    path,         // a file's native path, empty for none
};

// How a value is put back into the window. Every setting goes through the control, so its own
// change handling runs as after an edit by the user.
enum class template_apply {
    output_choice,   // the output radio button of that index
    output_folder,   // the Custom Folder's path; Desktop is always this user's desktop
    print_folder,    // the print folder, only when it exists
    convert,         // a length in the user's unit; a value without a unit word is in that unit
    as_stored,       // the text unchanged
    flag,            // checked for "1"
    row_index,       // that row; -1 none; a row the pop-up lacks leaves it unchanged
    font_row,        // the row of that text (letter case ignored), else the last row
    font_name_row,   // as font_row, falling back on the default font's row first
    fit_sheets,      // the "Fit in" number, keeping the stored rows, columns and sizes
    jpeg_quality,    // as stored; empty gives the window's default quality
    default_page,    // a default-page picture file, only when it exists; empty keeps the current one
};

struct template_key {
    const char* key;
    template_form form;
    const char* control;  // the album window's control (an array for "output"); the key for default pages
    template_apply apply;
    const char* empty_value = nullptr;  // what an empty value sets in place of nothing, if anything
};

// The 64 keys in the order they are written and applied.
std::span<const template_key> template_keys();

// The key of that name, letter case ignored; nullptr for a key that is not a template's.
const template_key* template_key_named(const QString& key);

// The block of the name with one value per key of the table, in the table's order.
QString template_block(const QString& name, const QStringList& values);

// The key and value of each line of the block that belongs to the name (letter case ignored), in
// the block's order. A line's value is all that follows its second "*": neither the name nor the
// key holds one, and a text holding "*" (the line break of a QR code) comes back whole.
struct template_line {
    QString key;
    QString value;
};
QList<template_line> template_lines(const QString& block, const QString& name);

// Why a template cannot be stored under the name, or empty when it can. "*" separates a line's
// fields, "~" makes a line a settings line and a line end splits the block: such a name could be
// saved but never applied again.
QString template_name_refusal(const QString& name);

// The keys whose values hold a line end, which would split the block in the settings file.
QStringList keys_with_line_ends(const QStringList& values);
