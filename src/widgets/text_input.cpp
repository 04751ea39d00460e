#include "widgets/text_input.h"

QStringList input_fields(const QString& exchange_text) {
    QStringList fields = exchange_text.split('~').mid(0, 3);
    while (fields.size() < 3) fields << QString();
    return fields;
}

bool brackets_balanced(const QString& text) { return text.count('(') == text.count(')'); }

QString without_trailing_empty_fields(const QString& exchange_text) {
    QString value = exchange_text;
    while (value.endsWith('~')) value.chop(1);
    return value;
}
