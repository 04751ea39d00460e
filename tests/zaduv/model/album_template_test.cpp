// The album template block as text: its keys in their order, the lines it is built from, the
// lines a template's name picks out of it, and the names and values it cannot carry.
#include <gtest/gtest.h>

#include "common/qt_print.h"
#include "zaduv/model/album_template.h"

namespace {

const QString cr(QChar(13));

// The keys as the stored files have them, in the order written and applied.
const char* const stored_key_order[] = {
    "output", "output_folder_name", "print_folder_name", "sh_wd", "sh_ht", "alb_wd", "alb_ht", "check_size",
    "trans", "blanks", "min_res", "quality", "jpeg_quality", "render", "even_start", "fill_color_picker",
    "split_jpeg", "hor_ver", "save_split", "combine_jpegs", "desc", "font_name", "font_type", "font_size",
    "desc_margin", "bind_margin", "extend_image", "left_margin", "top_margin", "centre_image", "desc_loc",
    "sheet_outline", "head", "row_col", "centre_page", "cut_stack", "duplex", "one_side", "gutter_x", "gutter_y",
    "rows", "columns", "fit_page", "repeat_pages", "cut_marks", "centre_mark", "border_color", "border_margin",
    "border_stroke", "shadow", "empty", "top_down", "running", "separate_substrate", "separate_lamination",
    "default_file_front", "default_file_back", "dp_textf", "dp_sizef", "dp_textb", "dp_sizeb", "bc_w", "bc_h", "bc_s",
};

TEST(album_template, the_64_keys_stand_in_their_stored_order) {
    const auto keys = template_keys();
    ASSERT_EQ(keys.size(), std::size(stored_key_order));
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_STREQ(keys[i].key, stored_key_order[i]) << i;
}

// Two keys are written under another name than their control's.
TEST(album_template, quality_keys_name_the_resolution_and_quality_fields) {
    EXPECT_STREQ(template_key_named("quality")->control, "max_res");
    EXPECT_STREQ(template_key_named("jpeg_quality")->control, "max_quality");
    EXPECT_STREQ(template_key_named("quality")->empty_value, "200");
}

TEST(album_template, keys_are_found_whatever_their_letter_case) {
    EXPECT_STREQ(template_key_named("SH_WD")->key, "sh_wd");
    EXPECT_STREQ(template_key_named("Fit_Page")->key, "fit_page");
    EXPECT_EQ(template_key_named("type_format"), nullptr);
    EXPECT_EQ(template_key_named("opa_cnc"), nullptr);
}

TEST(album_template, a_block_is_a_header_and_one_line_per_key_joined_by_carriage_returns) {
    QStringList values;
    for (int i = 0; i < 64; ++i) values << QString::number(i);
    values[55] = "";  // no front default page
    const QString block = template_block("Wedding A4", values);
    const QStringList lines = block.split(cr);
    ASSERT_EQ(lines.size(), 65);
    EXPECT_EQ(lines[0], "Wedding A4*type_format");
    EXPECT_EQ(lines[1], "Wedding A4*output*0");
    EXPECT_EQ(lines[56], "Wedding A4*default_file_front*");
    EXPECT_EQ(lines[64], "Wedding A4*bc_s*63");
    EXPECT_FALSE(block.endsWith(cr));
    EXPECT_FALSE(block.contains('\n'));
}

TEST(album_template, lines_of_the_name_give_key_and_value_in_block_order) {
    const QString block = "Book*type_format" + cr + "BOOK*SH_WD*210mm" + cr + "Other*sh_ht*5mm\r\n" +
                          "book*desc*a*b" + cr + "Book*fit_page" + "\n" + "Book*rows*2";
    const QList<template_line> lines = template_lines(block, "Book");
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0].key, "type_format");
    EXPECT_EQ(lines[1].key, "SH_WD");
    EXPECT_EQ(lines[1].value, "210mm");
    EXPECT_EQ(lines[2].value, "a*b");  // the value's own "*" is part of it
    EXPECT_EQ(lines[3].key, "fit_page");
    EXPECT_EQ(lines[3].value, "");    // a line of two fields has an empty value
    EXPECT_EQ(lines[4].value, "2");
}

struct name_case {
    const char* name;
    bool refused;
};

const name_case name_cases[] = {
    {"Wedding A4", false}, {"   ", false},       {"Zaduv Format", false}, {"All", false},
    {"a*b", true},         {"co_name~x", true},  {"two\rlines", true},     {"two\nlines", true},
};

TEST(album_template, names_that_could_not_be_applied_again_are_refused) {
    for (const name_case& c : name_cases)
        EXPECT_EQ(!template_name_refusal(c.name).isEmpty(), c.refused) << c.name;
}

TEST(album_template, values_with_line_ends_are_named_by_their_keys) {
    QStringList values(64);
    values[20] = "first\nsecond";
    values[57] = "front\r";
    EXPECT_EQ(keys_with_line_ends(values), QStringList({"desc", "dp_textf"}));
    EXPECT_TRUE(keys_with_line_ends(QStringList(64, "a*b~c")).isEmpty());
}

}  // namespace
