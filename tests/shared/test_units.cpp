#include <gtest/gtest.h>

#include "common/comma_locale.h"
#include "common/qt_print.h"

#include "shared/module1.h"

namespace {

// Sets the user's unit for one test and puts the previous one back.
class unit_scope {
public:
    explicit unit_scope(const char* unit) : previous_(Module1::pref_unit) {
        Module1::pref_unit = QString::fromLatin1(unit);
    }
    ~unit_scope() { Module1::pref_unit = previous_; }

private:
    QString previous_;
};

struct convert_case {
    const char* typed;
    const char* unit;
    const char* shown;
};

const convert_case convert_cases[] = {
    {"12", "mm", "12.00"},      // a bare number keeps its value
    {"-7.5", "mm", "-7.50"},    // and its sign
    {"2in", "mm", "50.80"},     // inches typed in millimetres
    {"8.5in", "mm", "215.90"},
    {"3 cm", "mm", "30.00"},    // blanks between number and unit
    {"15MM", "mm", "15.00"},    // the suffix in any letter case
    {" mm ", "mm", ""},         // a unit alone empties the field
    {"12pt", "mm", "0"},        // unknown unit: a single zero
    {"", "mm", "0"},
    {"12 ", "mm", "0"},         // a trailing blank hides the number's end
    {"abc1", "mm", "0.00"},     // ends in a digit but is no number
    {"210mm", "in", "8.27"},
    {"25.4mm", "in", "1.00"},
    {"2.54cm", "in", "1.00"},
    {"-3cm", "in", "-1.18"},
    {"1.5in", "in", "1.50"},
    {"297mm", "cm", "29.70"},
    {"1in", "cm", "2.54"},
    {"4cm", "cm", "4.00"},
    {"12mm", "", ""},           // no user's unit: nothing to convert to
    {"12", "", "12.00"},        // a bare number needs no unit
    {"10MM", "CM", "1.00"},     // the user's unit in any letter case
    {"-0.001", "mm", "0.00"},   // no negative zero on screen
};

TEST(convert_units, worked_examples) {
    for (const convert_case& c : convert_cases) {
        unit_scope unit(c.unit);
        EXPECT_EQ(Module1::convert_units(QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown))
            << "typed \"" << c.typed << "\" with unit \"" << c.unit << "\"";
    }
}

// Print shops in comma-decimal countries type "297,5": the comma is the decimal mark, whatever
// the process locale, and the result is written with the point the settings files hold.
const convert_case comma_cases[] = {
    {"297,5", "mm", "297.50"},
    {"-12,25", "mm", "-12.25"},
    {"29,75cm", "mm", "297.50"},
    {"8,5in", "mm", "215.90"},
    {"215,9mm", "in", "8.50"},
    {"0,5 in", "cm", "1.27"},
};

TEST(convert_units, a_decimal_comma_is_the_decimal_mark) {
    const comma_decimal_locale german;
    ASSERT_TRUE(german.ready());
    for (const convert_case& c : comma_cases) {
        unit_scope unit(c.unit);
        EXPECT_EQ(Module1::convert_units(QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown))
            << "typed \"" << c.typed << "\" with unit \"" << c.unit << "\"";
    }
    EXPECT_EQ(Module1::with_decimal_point("297,5"), "297.5");
    EXPECT_EQ(Module1::with_decimal_point("max"), "max");
}

enum class fn { mm, smm, points, spoints };

struct text_case {
    fn function;
    double argument;
    const char* unit;
    const char* result;
};

const text_case text_cases[] = {
    {fn::mm, 4, "", "11.34"},
    {fn::mm, 210, "", "595.28"},
    {fn::mm, -2, "", "-5.67"},
    {fn::mm, 0, "", "0"},
    {fn::smm, -9, "", "-25.51"},
    {fn::smm, 5, "", "14.17"},
    {fn::smm, 0, "", "0.00"},
    {fn::points, 210, "mm", "595.28"},
    {fn::points, -10, "mm", "28.35"},   // points drops the sign
    {fn::spoints, -10, "mm", "-28.35"}, // spoints keeps it
    {fn::points, 8.5, "in", "612"},     // whole values without a point
    {fn::points, 2.54, "cm", "72"},
    {fn::points, 1, "", ""},
    {fn::spoints, 1, "pt", ""},
    {fn::points, 1, "IN", "72"},
};

QString call(fn function, double x) {
    switch (function) {
        case fn::mm: return Module1::mm(x);
        case fn::smm: return Module1::smm(x);
        case fn::points: return Module1::points(x);
        case fn::spoints: return Module1::spoints(x);
    }
    return {};
}

TEST(unit_to_points, worked_examples) {
    for (const text_case& c : text_cases) {
        unit_scope unit(c.unit);
        EXPECT_EQ(call(c.function, c.argument), QString::fromLatin1(c.result))
            << "function " << static_cast<int>(c.function) << " of " << c.argument << " in \"" << c.unit << "\"";
    }
}

struct pref_units_case {
    double points;
    const char* unit;
    double shown;
};

const pref_units_case pref_units_cases[] = {
    {595.28, "mm", 210},
    {595.28, "in", 8.27},
    {595.28, "cm", 21},
    {100, "", 0},
    {-72, "in", -1},  // the sign stays
};

TEST(pref_units, worked_examples) {
    for (const pref_units_case& c : pref_units_cases) {
        unit_scope unit(c.unit);
        EXPECT_DOUBLE_EQ(Module1::pref_units(c.points), c.shown) << c.points << " points in \"" << c.unit << "\"";
    }
}

struct round_case {
    double x;
    int decimals;
    double rounded;
};

const round_case round_cases[] = {
    {2.5, 0, 3},        // a half goes away from zero
    {-2.5, 0, -3},
    {11.3386, 2, 11.34},
    {-5.6693, 2, -5.67},
    {1234.5, -2, 1200}, // negative decimals round to hundreds
};

TEST(round_decimal, halves_go_away_from_zero) {
    for (const round_case& c : round_cases) {
        EXPECT_DOUBLE_EQ(Module1::round_decimal(c.x, c.decimals), c.rounded) << c.x << " to " << c.decimals;
    }
}

struct val_case {
    const char* text;
    double value;
};

const val_case val_cases[] = {
    {"12", 12},
    {"  -7.5mm", -7.5},  // leading blanks skipped, the unit ignored
    {".57", 0.57},       // CMYK fractions are written without a leading zero
    {"-.5", -0.5},
    {"5.", 5},
    {"+3", 3},
    {"1.2.3", 1.2},      // the number ends at the second point
    {"abc1", 0},         // no number at the start
    {"", 0},
    {"-", 0},
    {".", 0},
    {"12,5", 12},        // "." is the only decimal point
};

TEST(val, reads_the_number_at_the_start) {
    for (const val_case& c : val_cases) {
        EXPECT_DOUBLE_EQ(Module1::val(QString::fromLatin1(c.text)), c.value) << "\"" << c.text << "\"";
    }
}

}  // namespace
