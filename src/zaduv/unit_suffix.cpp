/*
 * Rewrites a field's text through Module1::convert_units once it ends in a unit, when first
 * connected and on each later change.
 */
#include "zaduv/unit_suffix.h"

#include <QLineEdit>

#include "shared/module1.h"

bool ends_with_unit(const QString& text) {
    const QString ending = text.right(2);
    for (const char* unit : {"in", "mm", "cm"})
        if (ending.compare(QLatin1String(unit), Qt::CaseInsensitive) == 0) return true;
    return false;
}

namespace {

void convert_unit_suffix(QLineEdit* field) {
    // A changed text emits textChanged, so the result passes through here again.
    if (ends_with_unit(field->text())) field->setText(Module1::convert_units(field->text()));
}

}  // namespace

void follow_unit_suffix(QLineEdit* field) {
    QObject::connect(field, &QLineEdit::textChanged, field, [field] { convert_unit_suffix(field); });
    convert_unit_suffix(field);
}
