/*
 * Checks the conversions between ink percentages and colour text, then the dialog built on them.
 * Module1::cmyk carries the colour in and out: creating the dialog fills four fields and sliders
 * from it, OK writes the fields back and Cancel leaves it alone. Field and slider of one ink
 * follow each other, and the preview is mixed from the slider values. Since instance() hands out
 * the open dialog until it closes, a test sets Module1::cmyk before its first call.
 */
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "common/modal_driver.h"
#include "common/recording_answerer.h"
#include "shared/module1.h"
#include "widgets/cmyk_text.h"
#include "widgets/cmyk_values.h"

namespace {

// Object names of the fields, in the order of the inks in the colour text; the sliders add
// "_slider" to the same names.
const char* const channel_names[] = {"cyan", "magenta", "yellow", "black"};

TEST(cmyk_text, percentages_to_colour_text) {
    struct row {
        cmyk_percents percents;
        const char* text;
    };
    // Rounding comes before the choice of form: 99.6 is .996, rounds to 1.00 and prints as a bare
    // 1, while 0.4 ends as 0. Values in between keep two digits, so 50 gives .50 and not .5.
    const row rows[] = {
        {{0, 0, 0, 100}, "0 0 0 1"},
        {{0, 57, 100, 5}, "0 .57 1 .05"},
        {{57.9, 0.4, 99.6, 1}, ".58 0 1 .01"},   // rounded to two decimals
        {{50, 20, 99, 0}, ".50 .20 .99 0"},
        {{150, -20, 0, 0}, "1 0 0 0"},           // held inside 0..100
    };
    for (const auto& r : rows) EXPECT_EQ(cmyk_text(r.percents), r.text);
}

TEST(cmyk_text, colour_text_to_field_texts) {
    struct row {
        const char* cmyk;
        const char* fields[4];
    };
    // The text is cut at single blanks, so "1  x 1" has four parts: "1", an empty one, "x" and
    // "1". The empty part and the "x" both read 0, which leaves the last 1 in the place of black.
    const row rows[] = {
        {"0 .57 1 .05", {"0", "57", "100", "5"}},   // .57 shows 57, not 56.99999
        {".275 0 0 1", {"27.5", "0", "0", "100"}},
        {".2 .5", {"20", "50", "0", "0"}},          // missing fields read 0
        {"1  x 1", {"100", "0", "0", "100"}},       // an empty field between two blanks
    };
    for (const auto& r : rows) {
        const cmyk_percents percents = percents_of(r.cmyk);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(percent_field_text(percents[i]), r.fields[i]) << r.cmyk;
    }
}

TEST(cmyk_text, rich_black_is_black_100_with_another_ink) {
    // Black must be exactly 100, but the slightest other ink is enough: 0.2 counts here although
    // the colour text rounds it to 0.
    EXPECT_TRUE(is_rich_black({0.2, 0, 0, 100}));
    EXPECT_TRUE(is_rich_black({0, 0, 30, 100}));
    EXPECT_FALSE(is_rich_black({0, 0, 0, 100}));
    EXPECT_FALSE(is_rich_black({50, 50, 50, 99.9}));
}

TEST(cmyk_text, preview_components) {
    // The component is what the ink sum leaves of 255, held inside 0..255. Halves do not all go
    // the same way: a sum of 10 leaves 229.5 and gives 229, but 50 leaves 127.5 and gives 128, so
    // a reordered calculation can fail here.
    const std::pair<int, int> sums[] = {{0, 255}, {10, 229}, {25, 191}, {30, 178}, {50, 128},
                                        {70, 76}, {90, 26},  {100, 0},  {140, 0},  {-20, 255}};
    for (auto [sum, component] : sums) EXPECT_EQ(preview_component(sum, 0), component) << sum;
    EXPECT_EQ(preview_component(20, 30), 128);   // the channel and black add up
}

class cmyk_dialog : public ::testing::Test {
protected:
    // An empty colour makes the next dialog start on black, whatever the test before left behind.
    void SetUp() override { Module1::cmyk.clear(); }
    // instance() creates a dialog if the test closed its own, so there is one to end either way.
    void TearDown() override { end_dialog(cmyk_values::instance()); }

    static QLineEdit* field(cmyk_values* d, int i) { return child<QLineEdit>(d, channel_names[i]); }
    static QSlider* slider(cmyk_values* d, int i) {
        return child<QSlider>(d, (QString(channel_names[i]) + "_slider").toUtf8());
    }
    static QColor preview(cmyk_values* d) {
        // Read from the palette, not from painted pixels, so the dialog need not be shown.
        return child<QFrame>(d, "color_box")->palette().color(QPalette::Window);
    }
    static void type_into(QLineEdit* f, const char* text) {
        // Typing over the selection avoids clear(), which can make the slider write "0" into the
        // field; the keys would then be added to that "0".
        f->selectAll();
        QTest::keyClicks(f, text);
    }
};

TEST_F(cmyk_dialog, window_and_controls_as_designed) {
    cmyk_values* d = cmyk_values::instance();
    EXPECT_EQ(d->objectName(), "cmyk_values");
    EXPECT_EQ(d->windowTitle(), "CMYK Color Values");
    EXPECT_EQ(d->size(), QSize(394, 226));
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    const std::pair<const char*, const char*> labels[] = {
        {"Label1", "Cyan"}, {"Label2", "Magenta"}, {"Label3", "Yellow"}, {"Label4", "Black"},
        {"Label5", "Displayed color is only indicative not accurate"}};
    for (auto [name, caption] : labels) EXPECT_EQ(child<QLabel>(d, name)->text(), caption);
    EXPECT_EQ(child<QPushButton>(d, "PushButton1")->text(), "Cancel");
    auto* ok = child<QPushButton>(d, "PushButton2");
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(child<QFrame>(d, "color_box")->size(), QSize(120, 120));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(slider(d, i)->minimum(), 0);
        EXPECT_EQ(slider(d, i)->maximum(), 100);
        EXPECT_EQ(slider(d, i)->pageStep(), 20);
    }
}

TEST_F(cmyk_dialog, first_showing_opens_on_black_and_cancel_keeps_it) {
    cmyk_values* d = cmyk_values::instance();
    // Creating the dialog has already replaced the empty colour by black, before a button is
    // pressed. That is why Cancel below still leaves a usable colour.
    EXPECT_EQ(Module1::cmyk, "0 0 0 1");
    const int sliders[] = {0, 0, 0, 100};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(field(d, i)->text(), i == 3 ? "100" : "0");
        EXPECT_EQ(slider(d, i)->value(), sliders[i]);
    }
    EXPECT_EQ(preview(d), QColor(0, 0, 0));
    d->PushButton1_Action();
    EXPECT_EQ(Module1::cmyk, "0 0 0 1");
    EXPECT_NE(cmyk_values::instance(), d) << "a closed dialog is created afresh";
}

TEST_F(cmyk_dialog, values_survive_round_trips) {
    Module1::cmyk = "0 .57 1 .05";
    // Repeated because each trip reads what the one before wrote: .57 must come back as 57 and go
    // out as .57 without drifting.
    for (int trip = 0; trip < 3; ++trip) {
        cmyk_values* d = cmyk_values::instance();
        EXPECT_EQ(field(d, 1)->text(), "57");
        d->PushButton2_Action();
        EXPECT_EQ(Module1::cmyk, "0 .57 1 .05");
        end_dialog(nullptr);
    }
}

TEST_F(cmyk_dialog, a_fraction_typed_stays_while_its_slider_agrees) {
    cmyk_values* d = cmyk_values::instance();
    slider(d, 1)->setValue(57);
    EXPECT_EQ(field(d, 1)->text(), "57");
    type_into(field(d, 1), "57.9");
    EXPECT_EQ(field(d, 1)->text(), "57.9");
    // The slider takes the whole part, 57. It stood there already when the "9" arrived, so it
    // raises no change and does not write "57" over the typed fraction.
    EXPECT_EQ(slider(d, 1)->value(), 57);
    type_into(field(d, 3), "0");
    EXPECT_EQ(preview(d), QColor(255, 255 - 145, 255));   // the preview uses 57
    d->PushButton2_Action();
    // OK reads the field and not the slider: 57.9 rounds to .58, where 57 would give .57.
    EXPECT_EQ(Module1::cmyk, "0 .58 0 0");
}

TEST_F(cmyk_dialog, emptying_a_field_puts_its_slider_to_zero) {
    cmyk_values* d = cmyk_values::instance();
    type_into(field(d, 0), "30");
    EXPECT_EQ(slider(d, 0)->value(), 30);
    field(d, 0)->clear();
    // The slider drops from 30 to 0, and that change writes the "0" back into the field.
    EXPECT_EQ(field(d, 0)->text(), "0");
    EXPECT_EQ(slider(d, 0)->value(), 0);
    field(d, 1)->clear();   // already at 0: stays empty and writes 0
    EXPECT_EQ(field(d, 1)->text(), "");
    type_into(field(d, 3), "5");
    d->PushButton2_Action();
    EXPECT_EQ(Module1::cmyk, "0 0 0 .05");
}

TEST_F(cmyk_dialog, dragging_a_slider_writes_its_field_and_the_preview) {
    cmyk_values* d = cmyk_values::instance();
    type_into(field(d, 3), "0");
    EXPECT_EQ(preview(d), QColor(255, 255, 255));
    slider(d, 0)->setValue(50);
    EXPECT_EQ(field(d, 0)->text(), "50");
    EXPECT_EQ(preview(d), QColor(128, 255, 255));
    QTest::keyClick(slider(d, 2), Qt::Key_PageUp);
    EXPECT_EQ(field(d, 2)->text(), "20");
}

TEST_F(cmyk_dialog, black_question_where_it_applies) {
    struct row {
        const char* values[4];
        bool asked;
        const char* written;
    };
    // The question is decided on the typed percentages, not on the written text: 99.9 is written
    // as 1 without asking, and a cyan of 0.2 asks although it is written as 0.
    const row rows[] = {
        {{"0.2", "0", "0", "100"}, true, "0 0 0 1"},
        {{"0", "0", "0", "100"}, false, "0 0 0 1"},
        {{"50", "50", "50", "99.9"}, false, ".50 .50 .50 1"},
        {{"100", "0", "0", "100"}, true, "1 0 0 1"},
    };
    for (const auto& r : rows) {
        scoped_answerer answers;
        cmyk_values* d = cmyk_values::instance();
        for (int i = 0; i < 4; ++i) type_into(field(d, i), r.values[i]);
        d->PushButton2_Action();
        EXPECT_EQ(answers.log->questions.size(), r.asked ? 1 : 0) << r.written;
        if (r.asked) {
            EXPECT_EQ(answers.log->questions[0], "Black is 100%. Ok to proceed ?");
        }
        EXPECT_EQ(Module1::cmyk, r.written);
        end_dialog(nullptr);
    }
}

TEST_F(cmyk_dialog, answering_no_keeps_the_dialog_open_and_writes_nothing) {
    Module1::cmyk = "0 .57 1 .05";
    scoped_answerer answers;
    // Replies are used in order: the first OK is refused, the second accepted. The typed 100s
    // survive the refusal, and magenta and yellow still hold the .57 and 1 the dialog opened with.
    answers.log->answers = {false, true};
    cmyk_values* d = cmyk_values::instance();
    type_into(field(d, 0), "100");
    type_into(field(d, 3), "100");
    d->PushButton2_Action();
    EXPECT_EQ(Module1::cmyk, "0 .57 1 .05");
    EXPECT_EQ(cmyk_values::instance(), d) << "the dialog stays open";
    d->PushButton2_Action();
    EXPECT_EQ(Module1::cmyk, "1 .57 1 1");
}

TEST_F(cmyk_dialog, return_presses_ok_and_escape_nothing) {
    cmyk_values* d = cmyk_values::instance();
    d->show();   // the default button answers Return only while shown
    type_into(field(d, 0), "10");
    // With black left at 100, cyan 10 would bring up the black question on Return.
    type_into(field(d, 3), "0");
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_EQ(cmyk_values::instance(), d);
    QTest::keyClick(field(d, 0), Qt::Key_Return);
    EXPECT_EQ(Module1::cmyk, ".10 0 0 0");
    EXPECT_NE(cmyk_values::instance(), d);
}

}  // namespace
