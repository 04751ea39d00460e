/*
 * Turns typed field text into point lengths by chaining Module1's number parsing and unit
 * conversion, with gutters cut at commas.
 */
#include "impose/impose_fields.h"

#include <QStringList>

#include "shared/module1.h"

double length_pt(const QString& text) { return Module1::val(Module1::points(Module1::val(text))); }

double signed_length_pt(const QString& text) { return Module1::val(Module1::spoints(Module1::val(text))); }

gutter_field gutter_from_text(const QString& text) {
    gutter_field field;
    field.listed = text.contains(QLatin1Char(','));
    // Splitting an empty text would yield one empty piece, so pieces_pt would not stay empty.
    if (text.isEmpty()) return field;
    for (const auto& piece : text.split(QLatin1Char(','))) field.pieces_pt.push_back(length_pt(piece));
    return field;
}
