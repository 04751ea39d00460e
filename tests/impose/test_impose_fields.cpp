// The window's texts as lengths, with the examples typed in millimetres.
#include <gtest/gtest.h>

#include "impose/impose_fields.h"
#include "impose/sheet_layout.h"
#include "shared/module1.h"

namespace {

class impose_fields : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Module1::pref_unit;
        Module1::pref_unit = QStringLiteral("mm");
    }
    void TearDown() override { Module1::pref_unit = saved_; }
    QString saved_;
};

TEST_F(impose_fields, lengths_in_points_rounded_with_or_without_sign) {
    EXPECT_DOUBLE_EQ(length_pt("5"), 14.17);
    EXPECT_DOUBLE_EQ(length_pt("-2.00"), 5.67);
    EXPECT_DOUBLE_EQ(signed_length_pt("-2.00"), -5.67);
    EXPECT_DOUBLE_EQ(length_pt(""), 0);
    EXPECT_DOUBLE_EQ(length_pt("abc"), 0);
}

TEST_F(impose_fields, gutter_texts) {
    struct Case {
        const char* typed;
        bool listed;
        std::vector<double> pieces;
        double single;
    };
    const Case cases[] = {
        {"", false, {}, 0},          {"5", false, {14.17}, 14.17},    {"5,10", true, {14.17, 28.35}, 14.17},
        {",5", true, {0, 14.17}, 0}, {"5,", true, {14.17, 0}, 14.17},
    };
    for (const auto& c : cases) {
        const auto field = gutter_from_text(c.typed);
        EXPECT_EQ(field.listed, c.listed) << c.typed;
        EXPECT_EQ(field.pieces_pt, c.pieces) << c.typed;
        EXPECT_DOUBLE_EQ(field.single_pt(), c.single) << c.typed;
    }
}

// The gaps of a list typed "5,10" across four columns, as the margin stage takes them.
TEST_F(impose_fields, a_typed_list_gives_one_gap_per_column_gap) {
    impose_settings s;
    s.duplex = false;
    s.xg = gutter_from_text("5,10");
    sheet_layout l;
    l.osx = 907.09;
    l.ocol = 4;
    l.orow = 1;
    l.cw = 100;
    l.ogx = s.xg.single_pt();
    place_grid(l, s);
    EXPECT_EQ(l.gax, (std::vector<double>{14.17, 28.35, 28.35}));
    EXPECT_NEAR(l.gutter_x, 70.87, 1e-9);
    EXPECT_DOUBLE_EQ(l.ogx, 14.17);
}

}  // namespace
