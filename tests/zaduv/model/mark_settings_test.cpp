#include <gtest/gtest.h>

#include "shared/module1.h"
#include "zaduv/model/mark_settings.h"

namespace {

TEST(mark_settings, string_holds_sizes_with_the_unit_and_the_sides) {
    mark_settings circle{{"4.00", "3.00", "12.50", "2.00"}, 0, 0};
    EXPECT_EQ(mark_settings_string(circle, "mm"), "1,4.00mm,3.00mm,12.50mm,2.00mm,0,0");
    mark_settings sparse{{"4.00", "", "12.50", "2.00"}, 1, 2};
    EXPECT_EQ(mark_settings_string(sparse, "in"), "1,4.00in,in,12.50in,2.00in,1,2");
}

TEST(mark_settings, parsing_gives_back_what_was_stored) {
    const mark_settings read = parse_mark_settings("1,0.16in,in,0.49in,0.08in,1,2");
    EXPECT_EQ(read.sizes, (mark_sizes{"0.16in", "in", "0.49in", "0.08in"}));
    EXPECT_EQ(read.left_right, 1);
    EXPECT_EQ(read.top_bottom, 2);
}

TEST(mark_settings, short_or_damaged_strings_read_safely) {
    struct damaged { const char* stored; int left_right; int top_bottom; const char* last_size; };
    const damaged cases[] = {
        {"1,4.00mm", 0, 0, ""},                       // fields missing
        {"", 0, 0, ""},
        {"1,4mm,3mm,12mm,2mm,7,-1", 0, 0, "2mm"},     // no such side choice
        {"1,4mm,3mm,12mm,2mm,2.9,1x", 2, 1, "2mm"},   // numbers at the start, truncated
        {"1,4,5mm,3mm,12mm,2mm,0,0", 0, 0, ""},       // a typed "," would shift the fields: nothing used
        {"1,4mm,3mm,12mm,2mm,2147483648,-2147483649", 0, 0, "2mm"},  // beyond the whole numbers
        {"1,4mm,3mm,12mm,2mm,99999999999999999999999999999999999999,1e308", 0, 1, "2mm"},
        {"1,mm,mm,mm,mm,1,2", 1, 2, ""},              // every size empty, as damage was once stored back: sides kept
        {"1,,,,,2,1", 2, 1, ""},
        {"1,4mm,3mm,12mm,2mm", 0, 0, "2mm"},          // the side fields lost: the sizes kept
        {"1,4mm,3mm,12mm,2mm,1", 0, 0, ""},           // one side field lost: which field is gone is not known
    };
    for (const damaged& c : cases) {
        const mark_settings read = parse_mark_settings(c.stored);
        EXPECT_EQ(read.left_right, c.left_right) << c.stored;
        EXPECT_EQ(read.top_bottom, c.top_bottom) << c.stored;
        EXPECT_EQ(read.sizes[3], c.last_size) << c.stored;
        EXPECT_EQ(read.sides_missing, QString(c.stored).count(',') == 4) << c.stored;
    }
}

TEST(mark_settings, sizes_no_field_takes_are_refused) {
    Module1::pref_unit = "mm";
    const mark_settings read =
        parse_mark_settings(QString("1,1e308mm,inf,30.00m") + QChar(0) + "m,2.00mm,1,2");
    EXPECT_EQ(read.refused, (std::array<bool, 4>{true, true, true, false}));
    EXPECT_EQ(read.sizes, (mark_sizes{"", "", "", "2.00mm"}));
    EXPECT_EQ(read.left_right, 1);
}

// A string of empty sizes has nothing to draw: each is refused, the sides are used.
TEST(mark_settings, a_string_of_empty_sizes_refuses_them_all_and_keeps_its_sides) {
    const mark_settings read = parse_mark_settings(" 1 , in ,, mm ,cm,2,1");
    EXPECT_TRUE(read.damaged);
    EXPECT_EQ(read.refused, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(read.sizes, mark_sizes{});
    EXPECT_EQ(read.left_right, 2);
    EXPECT_EQ(read.top_bottom, 1);
}

// A save stores only sizes that its next reading gives back as sizes.
TEST(mark_settings, sizes_a_save_may_not_store) {
    Module1::pref_unit = "mm";
    struct Case { mark_sizes shown; std::array<bool, 4> unsavable; };
    const Case cases[] = {
        {{"4.00", "3", " 12.5 ", "0.35"}, {false, false, false, false}},
        {{"", "3.00", "  ", "2.00"}, {true, false, true, false}},         // empty, blanks alone
        {{"abc", "1e308", "inf", "3,5"}, {true, true, true, true}},        // no length, or a "," that shifts fields
        {{"20000", "9999", "4mm", "-1"}, {true, false, true, false}},      // beyond ten metres; a unit the save doubles
    };
    for (const Case& c : cases) EXPECT_EQ(unsavable_sizes(c.shown, "mm"), c.unsavable) << c.shown[0].toStdString();
}

TEST(mark_settings, built_in_sizes_of_each_style) {
    EXPECT_EQ(mark_style_texts_of(mark_style::circle).labels[0], "CIircle Diameter");
    EXPECT_EQ(mark_style_texts_of(mark_style::l_mark).builtin[3], ".35mm");
    EXPECT_EQ(mark_style_texts_of(mark_style::plus_mark).labels[0], "PLUS Mark Len");
    EXPECT_EQ(mark_style_texts_of(mark_style::square).builtin[0], "3.00mm");
    EXPECT_EQ(mark_style_texts_of(mark_style::none).labels[0], "");
    // Shown in inches, the built-in CIRCLE sizes read 0.16, 0.12, 0.49 and 0.08.
    Module1::pref_unit = "in";
    QStringList shown;
    for (const QString& size : mark_style_texts_of(mark_style::circle).builtin) shown << Module1::convert_units(size);
    EXPECT_EQ(shown, QStringList({"0.16", "0.12", "0.49", "0.08"}));
    Module1::pref_unit = "mm";
}

TEST(opa_pref_file, four_lines_one_per_style) {
    const opa_preferences saved{"1,4.00mm,3.00mm,12.50mm,2.00mm,0,0", "", "", ""};
    EXPECT_EQ(opa_pref_text(saved), "1,4.00mm,3.00mm,12.50mm,2.00mm,0,0\n\n\n\n");
    EXPECT_EQ(read_opa_pref_text(opa_pref_text(saved)), saved);
    const opa_preferences two_lines = read_opa_pref_text("a\r\nb\r\n");
    EXPECT_EQ(two_lines, (opa_preferences{"a", "b", "", ""}));
}

}  // namespace
