#pragma once
// The presets of the "IMPOSE" window read from "defaults.txt": sheet-size sets, which fill the
// sheet, print-area, margin, bleed and cut-mark fields, and plate presets, which give the plate
// the sheet lies on. Each block's lines are "<name>:<key>:<value>"; a "pref_unit" line gives
// the unit of the length lines after it.
#include <QString>
#include <QStringList>
#include <vector>

// One field a sheet-size set writes, in the order of the set's lines.
struct preset_assignment {
    QString field;  // a field's name, or "cut_mark_color" for the colour pop-up's row name
    QString text;   // already in the user's unit
};

// "Custom" (any letter case) gives the built-in set; another name the block of its first
// entry in `names`, applying only the lines named `selected` (the pop-up's text). A name
// without a block gives nothing.
std::vector<preset_assignment> sheet_set_assignments(const QString& name, const QString& selected,
                                                     const QStringList& names, const QStringList& blocks);

// A plate preset in the user's unit. A preset without a key leaves that value as it was.
struct plate_values {
    double pl_x = 0, pl_y = 0, pl_o = 0, pl_g = 0;
    QString label;  // "<width>x<height>", changed only by a "pl_ht" line
};

// Applies the block of the first entry of `names` equal to `name`, lines named `selected` only.
void load_plate_block(const QString& name, const QString& selected, const QStringList& names,
                      const QStringList& blocks, plate_values& plate);

// Module1::convert_units of the text read in `previous_unit`; an empty text stays empty.
QString re_expressed(const QString& text, const QString& previous_unit);
