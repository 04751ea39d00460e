#include "shared/stored_values.h"

#include <charconv>
#include <cmath>
#include <string>

#include "shared/module1.h"

namespace {

constexpr double longest_length_mm = 10000;
constexpr qsizetype longest_number_text = 32;

bool is_ascii_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool is_plain_number_text(const QString& text) {
    qsizetype i = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    qsizetype digits = 0, points = 0;
    for (; i < text.size(); ++i) {
        if (is_ascii_digit(text[i])) ++digits;
        else if (text[i] == QLatin1Char('.')) ++points;
        else return false;
    }
    return digits > 0 && points <= 1;
}

double millimetres_per(const QString& unit) {
    const QString u = unit.toLower();
    if (u == QLatin1String("in")) return 25.4;
    if (u == QLatin1String("cm")) return 10;
    return 1;
}

}  // namespace

std::optional<double> plain_number(const QString& text) {
    if (text.size() > longest_number_text || !is_plain_number_text(text)) return std::nullopt;
    std::string digits = text.toStdString();
    if (digits.front() == '+') digits.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::fixed);
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool is_stored_length(const QString& text, const QString& bare_unit) {
    if (text.isEmpty() || Module1::is_unit_name(text)) return true;
    const QString unit = text.right(2);
    const bool has_unit = Module1::is_unit_name(unit);
    if (!has_unit && !Module1::is_unit_name(bare_unit)) return false;
    const std::optional<double> number = plain_number(has_unit ? text.chopped(2) : text);
    return number && std::abs(*number) * millimetres_per(has_unit ? unit : bare_unit) <= longest_length_mm;
}

bool is_whole_within(const QString& text, int low, int high) {
    const std::optional<double> number = plain_number(text);
    return number && !text.contains(QLatin1Char('.')) && *number >= low && *number <= high;
}

bool is_number_within(const QString& text, double low, double high) {
    const std::optional<double> number = plain_number(text);
    return number && *number >= low && *number <= high;
}

QString value_for_message(const QString& value) {
    constexpr qsizetype shown = 40;
    return value.size() <= shown ? value : value.left(shown) + QStringLiteral("...");
}
