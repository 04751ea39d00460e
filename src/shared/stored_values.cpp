/*
 * Decides which stored texts count as numbers or lengths, and makes damaged text fit for a
 * message. The number checks tidy the text through typed_number_text and let plain_number judge
 * the rest, so the range tests agree on what a number is. stored_length_text first splits off the
 * unit word, then checks number and size before Module1::convert_units gets the text.
 */
#include "shared/stored_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "shared/module1.h"

namespace {

constexpr double longest_length_mm = 10000;
constexpr qsizetype longest_number_text = 32;

bool is_ascii_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool is_blank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// A tab is in the control category too, but counts as a blank here.
bool is_control(QChar c) { return c.category() == QChar::Other_Control && c != QLatin1Char('\t'); }

// Only what a field's own reading passes over: no line end, no other white space.
QString without_blanks_around(const QString& text) {
    qsizetype first = 0, end = text.size();
    while (first < end && is_blank(text[first])) ++first;
    while (end > first && is_blank(text[end - 1])) --end;
    return text.mid(first, end - first);
}

bool is_plain_number_text(const QString& text) {
    // A sign is skipped only at the front; a second one, or one further on, is refused in the
    // loop.
    qsizetype i = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    qsizetype digits = 0, points = 0;
    for (; i < text.size(); ++i) {
        if (is_ascii_digit(text[i])) ++digits;
        else if (text[i] == QLatin1Char('.')) ++points;
        else return false;
    }
    // "5." and ".5" pass, while "." alone has no digit and fails.
    return digits > 0 && points <= 1;
}

double millimetres_per(const QString& unit) {
    const QString u = unit.toLower();
    if (u == QLatin1String("in")) return 25.4;
    if (u == QLatin1String("cm")) return 10;
    return 1;
}

}  // namespace

QString typed_number_text(const QString& text) { return Module1::with_decimal_point(without_blanks_around(text)); }

std::optional<double> plain_number(const QString& text) {
    const QString number = typed_number_text(text);
    if (number.size() > longest_number_text || !is_plain_number_text(number)) return std::nullopt;
    std::string digits = number.toStdString();
    // std::from_chars takes a leading minus but no plus. front() has a character to read, since at
    // least one digit was required above.
    if (digits.front() == '+') digits.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::fixed);
    // std::from_chars also succeeds when it stops early, so the end is compared to make sure the
    // whole text was read.
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<QString> stored_length_text(const QString& text, const QString& bare_unit) {
    const QString length = without_blanks_around(text);
    const bool has_unit = Module1::is_unit_name(length.right(2));
    // The unit goes first and the number is tidied afterwards, which removes the blank left
    // between them in "12 mm".
    const QString number = typed_number_text(has_unit ? length.chopped(2) : length);
    // An empty text is a valid result, unlike nullopt, and is returned before bare_unit is
    // checked.
    if (number.isEmpty()) return QString();
    const QString unit = has_unit ? length.right(2) : bare_unit;
    if (!Module1::is_unit_name(unit)) return std::nullopt;
    const std::optional<double> value = plain_number(number);
    // The limit is applied in millimetres whatever the unit: 1000 cm is exactly 10000 and passes,
    // 400 in is 10160 and is refused.
    if (!value || std::abs(*value) * millimetres_per(unit) > longest_length_mm) return std::nullopt;
    return Module1::convert_units(number + unit);
}

bool is_stored_length(const QString& text, const QString& bare_unit) {
    return stored_length_text(text, bare_unit).has_value();
}

bool is_whole_within(const QString& text, int low, int high) {
    const std::optional<double> number = plain_number(text);
    // The point is looked for in the text because the value cannot show it: "5.0" equals 5 but is
    // refused.
    return number && !typed_number_text(text).contains(QLatin1Char('.')) && *number >= low && *number <= high;
}

bool is_number_within(const QString& text, double low, double high) {
    const std::optional<double> number = plain_number(text);
    return number && *number >= low && *number <= high;
}

bool is_text_size(const QString& text) {
    constexpr double largest_text_size_pt = 1000;
    // Emptiness is tested first, as is_number_within refuses an empty text.
    return typed_number_text(text).isEmpty() || is_number_within(text, 1, largest_text_size_pt);
}

bool holds_unreadable_text(const QString& line) { return std::any_of(line.begin(), line.end(), is_control); }

QString value_for_message(const QString& value) {
    constexpr qsizetype shown = 40;
    // Cut before the codes are put in, so no code is split and a very long value is not walked to
    // its end; the result can therefore exceed 40 characters.
    const QString start = value.size() <= shown ? value : value.left(shown) + QStringLiteral("...");
    // A control character would cut or garble the message, and a replacement character looks like
    // any box a font draws for a letter it lacks; the code tells the user what is there.
    QString text;
    for (const QChar c : start) {
        if (is_control(c) || c == QChar::ReplacementCharacter)
            text += QStringLiteral("\\x") +
                    QString::number(c.unicode(), 16).toUpper().rightJustified(c.unicode() > 0xFF ? 4 : 2, QLatin1Char('0'));
        else
            text += c;
    }
    return text;
}
