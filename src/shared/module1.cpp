/*
 * Converts lengths between millimetres, inches, centimetres and PDF points, and turns numbers,
 * flags, dates and lines of text into the forms the program uses. Typed text has its comma made a
 * point, is read by the lenient number parser and is formatted with two decimals. The preferred
 * unit, pref_unit, is shared state read at each call, so a change affects the next conversion. The
 * loops that may run long yield on every pass, which on the application's thread lets event
 * handlers run in between.
 */
#include "shared/module1.h"

#include <QCoreApplication>
#include <QThread>
#include <cmath>

namespace Module1 {

const QString startpdf = QStringLiteral(
    "255044462D312E350D312030206F626A0D3C3C2F54797065202F436174616C6F67202F50616765732032203020523E3E"
    "0D656E646F626A0D322030206F626A0D3C3C2F436F756E7420312F547970652F50616765732F4B6964735B3320302052"
    "5D3E3E0D656E646F626A0D332030206F626A0D3C3C2F506172656E742032203020522F436F6E74656E7473205B5D2F4D"
    "65646961426F785B302E3020302E30203539352E3238203834312E38395D2F547970652F506167653E3E0D656E646F62"
    "6A0D787265660D3020340A303030303030303030302036353533352066200D3030303030303030303920303030303020"
    "6E200D30303030303030303536203030303030206E200D30303030303030313037203030303030206E200D747261696C"
    "65720D3C3C2F53697A652034202F526F6F742031203020523E3E0D7374617274787265660D3139340D2525454F46");

namespace {

// none stands for any name not recognised; it has no factor, so callers test for it before
// converting.
enum class unit { mm, in, cm, none };

unit unit_named(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("mm")) return unit::mm;
    if (n == QLatin1String("in")) return unit::in;
    if (n == QLatin1String("cm")) return unit::cm;
    return unit::none;
}

bool is_ascii_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The factors are applied in the order a printer would write them (divide by 25.4, then
// multiply by 72), so results match the worked values to the last rounded digit.
double user_unit_to_points(double x, unit u) {
    switch (u) {
        case unit::in: return x * 72;
        case unit::mm: return x / 25.4 * 72;
        case unit::cm: return x / 2.54 * 72;
        case unit::none: break;
    }
    return 0;
}

double points_to_user_unit(double x, unit u) {
    switch (u) {
        case unit::in: return x / 72;
        case unit::mm: return x / 72 * 25.4;
        case unit::cm: return x / 72 * 2.54;
        case unit::none: break;
    }
    return 0;
}

// Both units must be real ones. Once equal units have returned, two targets remain per case, and
// the second branch takes whatever is not the first: a target of none would be converted as if it
// were that unit.
double length_between_units(double n, unit from, unit to) {
    if (from == to) return n;
    switch (from) {
        case unit::mm: return to == unit::in ? n / 25.4 : n / 10;
        case unit::in: return to == unit::mm ? n * 25.4 : n * 2.54;
        case unit::cm: return to == unit::mm ? n * 10 : n / 2.54;
        case unit::none: break;
    }
    return 0;
}

// 10 mm is 28.346 points and gives "28.35". An unknown unit gives an empty text, which callers can
// tell from a length of "0".
QString signed_points(double x, const QString& unit_name) {
    const unit u = unit_named(unit_name);
    if (u == unit::none) return {};
    return plain_decimal_text(round_decimal(user_unit_to_points(x, u), 2));
}

}  // namespace

double round_decimal(double x, int n) {
    const double p = std::pow(10.0, n);
    return std::round(x * p) / p;  // std::round takes a half away from zero
}

// The result has four entries whatever the text holds: missing fields stay 0 and those after the
// fourth are ignored.
std::vector<double> cmyk_components(const QString& colour) {
    const QStringList fields = colour.split(QLatin1Char(' '));
    std::vector<double> components(4, 0.0);
    for (int k = 0; k < 4 && k < fields.size(); ++k) components[static_cast<size_t>(k)] = val(fields[k]);
    return components;
}

QString two_decimal_text(double x) {
    const QString text = QString::number(x, 'f', 2);
    // A small negative such as -0.001 is formatted with its sign, which a zero must not carry.
    return text == QLatin1String("-0.00") ? QStringLiteral("0.00") : text;
}

QString plain_decimal_text(double x) {
    QString text = two_decimal_text(x);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    // The point stops the stripping of zeros, so "100.00" becomes "100." and then "100", not "1".
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

// Reads the longest plain number at the start and ignores the rest: "12.5mm" gives 12.5, "abc" 0.
// Exponents are not read, so "1e3" is 1, and a comma ends the number, so "1,5" is 1 unless
// with_decimal_point went first.
double val(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t'))) ++i;
    const qsizetype start = i;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) ++i;
    qsizetype digits = 0;
    for (; i < s.size() && is_ascii_digit(s[i]); ++i) ++digits;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        for (++i; i < s.size() && is_ascii_digit(s[i]); ++i) ++digits;
    }
    if (digits == 0) return 0;
    return s.mid(start, i - start).toDouble();
}

QString mm(double x) { return plain_decimal_text(round_decimal(x / 25.4 * 72, 2)); }

QString smm(double x) { return two_decimal_text(x / 25.4 * 72); }

QString points(double x) { return points(x, pref_unit); }

// Gives the size without its sign: -10 mm is "28.35" here and "-28.35" from spoints.
QString points(double x, const QString& unit_name) {
    const QString text = signed_points(x, unit_name);
    return text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
}

QString spoints(double x) { return signed_points(x, pref_unit); }

QString spoints(double x, const QString& unit_name) { return signed_points(x, unit_name); }

double pref_units(double x) {
    const unit u = unit_named(pref_unit);
    if (u == unit::none) return 0;
    return round_decimal(points_to_user_unit(x, u), 2);
}

QString with_decimal_point(const QString& typed) {
    QString text = typed;
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString convert_units(const QString& typed) {
    const QString s = with_decimal_point(typed);
    // A text ending in a digit has no unit and is taken to be in the preferred unit already;
    // pref_unit is not even looked at.
    if (!s.isEmpty() && is_ascii_digit(s.back())) return two_decimal_text(val(s));
    // A unit without a number gives an empty text; further down it would be read as a length of 0.
    if (unit_named(s.trimmed()) != unit::none) return {};
    const unit user_unit = unit_named(pref_unit);
    if (user_unit == unit::none) return {};
    const unit typed_unit = unit_named(s.right(2));
    if (typed_unit == unit::none) return QStringLiteral("0");
    // "2,5 cm" with mm preferred arrives as "2.5 cm"; the last two characters name the unit, val
    // reads 2.5, and the result is "25.00".
    const double n = val(s.left(s.size() - 2).trimmed());
    return two_decimal_text(length_between_units(n, typed_unit, user_unit));
}

bool is_unit_name(const QString& name) { return unit_named(name) != unit::none; }

bool true_false(const QString& value) {
    // The fraction is cut off, so "1.9" is true, while "2", "-1" and the word "true" are false.
    return std::trunc(val(value)) == 1 || value == QLatin1String("1");
}

bool true_false(double value) { return std::trunc(value) == 1; }

QString one_zero(bool flag) { return flag ? QStringLiteral("1") : QStringLiteral("0"); }

QString replicate(const QString& s, int count) {
    QString result;
    for (int i = 0; i < count; ++i) {
        result += s;
        yield_to_framework();
    }
    return result;
}

QString linefeed(const QString& s) {
    QString result = s;
    // Pairs go first; replacing single carriage returns before them would turn each CR LF into two
    // line ends.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

// A line end at the close of the text adds an empty last line, and an empty text gives one empty
// line.
QStringList split_line(const QString& s) { return linefeed(s).split(QLatin1Char('\n')); }

QString current_date_string() { return date_string(QDate::currentDate()); }

QString date_string(const QDate& day) { return day.toString(QStringLiteral("dd-MM-yyyy")); }

int lcm(int a, int b) {
    // The stepping never ends for a negative argument beside a zero one; such counts
    // do not exist, so they give 0 rather than a hang.
    if (a < 0 || b < 0) return 0;
    const long long step = a < b ? a : b;
    const long long divisor = a < b ? b : a;
    // Steps through multiples of the smaller number until the larger divides one: 4 and 6 try 4, 8
    // and 12. A zero argument makes the step 0, which ends the loop at once with 0; the divisor is
    // 0 only when both are, and is then kept out of the modulo.
    for (long long multiple = step;; multiple += step) {
        const long long remainder = divisor == 0 ? multiple : multiple % divisor;
        if (remainder == 0) return static_cast<int>(multiple);
        yield_to_framework();
    }
}

void yield_to_framework() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        // Handlers run before this returns and may call back into the program, so a caller's
        // shared data must be consistent at that point. Other threads, or a run without an
        // application object, only give up their time slice.
        QCoreApplication::processEvents();
    } else {
        QThread::yieldCurrentThread();
    }
}

}  // namespace Module1
