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

// Which entry of the lists a pop-up row stands for: a name given twice has a block per entry, so
// the row's own entry is taken when it carries that name, else the first entry of the name.
struct preset_choice {
    qsizetype entry = -1;  // the row's position in the lists; -1 when not known
    QStringList* refused = nullptr;  // receives "key: value" for each stored length refused
};

// "Custom" (any letter case) gives the built-in set; another name the block of its entry in
// `names`, applying only the lines named `selected` (the pop-up's text). A name without a block
// gives nothing. A length is read as its field takes it typed (blanks around the number and before
// the unit, a decimal comma); a set holding a length its field would not take (an exponent,
// "inf", a unit the program does not know, beyond ten metres) gives nothing, never part of
// itself, and each such length is named in `choice.refused`.
std::vector<preset_assignment> sheet_set_assignments(const QString& name, const QString& selected,
                                                     const QStringList& names, const QStringList& blocks,
                                                     const preset_choice& choice = {});

// A plate preset in the user's unit. A preset without a key leaves that value as it was.
struct plate_values {
    double pl_x = 0, pl_y = 0, pl_o = 0, pl_g = 0;
    QString label;  // "<width>x<height>", changed only by a "pl_ht" line
};

// Applies the block of the entry of `names` equal to `name`, lines named `selected` only; lengths
// as for the sheet-size sets: a preset holding a length refused leaves `plate` as it was.
void load_plate_block(const QString& name, const QString& selected, const QStringList& names,
                      const QStringList& blocks, plate_values& plate, const preset_choice& choice = {});

// Module1::convert_units of the text read in `previous_unit`; an empty text stays empty.
QString re_expressed(const QString& text, const QString& previous_unit);
