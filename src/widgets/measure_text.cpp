#include "widgets/measure_text.h"

#include "shared/module1.h"

namespace {

bool is_max_or_min(const QString& text) {
    return text.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("min"), Qt::CaseInsensitive) == 0;
}

bool ends_in_unit(const QString& text) {
    const QString suffix = text.right(2).toLower();
    return text.size() >= 2 && (suffix == "mm" || suffix == "cm" || suffix == "in");
}

QString two_decimals(double value) { return QString::number(value, 'f', 2); }

}  // namespace

QString measure_after_edit(const QString& text) {
    if (is_max_or_min(text)) return text;
    const QString typed = Module1::with_decimal_point(text);
    return ends_in_unit(typed) ? Module1::convert_units(typed) : typed;
}

QString measure_after_leaving(const QString& text) {
    if (is_max_or_min(text)) return text;
    const double value = Module1::val(text);
    return value != 0 ? two_decimals(value) : text;
}

QString measure_n_after_leaving(const QString& text) {
    if (is_max_or_min(text) || text.isEmpty()) return text;
    const double value = Module1::val(text);
    if (value != 0) return two_decimals(value);
    return text.startsWith('-') ? "-0.00" : "0.00";
}
