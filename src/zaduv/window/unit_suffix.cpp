/*
 * Rewrites a field's text from inside its own change signal. Text is written back only when it
 * differs, so the nested signal finds nothing left to change and the recursion ends.
 */
#include "zaduv/window/unit_suffix.h"

#include <QLineEdit>

#include "shared/module1.h"
#include "widgets/measure.h"

bool ends_with_unit(const QString& text) {
    // A text shorter than two characters comes back whole and matches no unit.
    const QString ending = text.right(2);
    for (const char* unit : {"in", "mm", "cm"})
        if (ending.compare(QLatin1String(unit), Qt::CaseInsensitive) == 0) return true;
    return false;
}

namespace {

void convert_unit_suffix(QLineEdit* field) {
    const QString typed = Module1::with_decimal_point(field->text());
    // The comma is replaced first, so "2,5in" is converted as "2.5in".
    const QString converted = ends_with_unit(typed) ? Module1::convert_units(typed) : typed;
    if (converted != field->text()) set_length_text(field, converted);
}

}  // namespace

void follow_unit_suffix(QLineEdit* field) {
    QObject::connect(field, &QLineEdit::textChanged, field, [field] { convert_unit_suffix(field); });
    // The signal reports later changes only; text already in the field is handled here.
    convert_unit_suffix(field);
}

void follow_decimal_comma(QLineEdit* field) {
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
        const QString with_point = Module1::with_decimal_point(text);
        if (with_point != text) set_length_text(field, with_point);
    });
}
