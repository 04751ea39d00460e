/*
 * Checks the two colour popups, whose entries pair a shown name with a colour text at the same
 * index. color_value() looks the text up, except for "Custom", where it runs the CMYK dialog and
 * gives back what Module1::cmyk holds afterwards. That shared text is how a colour accepted
 * through one popup turns up in the other. The dialog holds up the caller, so its answer must be
 * arranged before color_value() is called.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "common/modal_driver.h"
#include "common/recording_answerer.h"
#include "shared/module1.h"
#include "widgets/cmyk_values.h"
#include "widgets/color_picker.h"
#include "widgets/zaduv_color_picker.h"

namespace {

// The position in these lists is the index that color_value() takes. The second list has "Stretch"
// in front and "Jpeg" before "None", so "Custom" is 10 in the first and 11 in the second.
const QStringList picker_names = {"Black", "White",   "Red",    "Green",   "Blue",   "Cyan",
                                  "Magenta", "Yellow", "Gray 20", "Gray 50", "Custom", "None"};
const QStringList zaduv_names = {"Stretch", "Black", "White",   "Red",     "Green",
                                 "Blue",    "Cyan",  "Magenta", "Yellow",  "Gray 20",
                                 "Gray 50", "Custom", "Jpeg",   "None"};

QStringList rows_of(const QComboBox& popup) {
    QStringList rows;
    for (int i = 0; i < popup.count(); ++i) rows << popup.itemText(i);
    return rows;
}

// Answers the CMYK dialog that "Custom" opens: OK after setting cyan, or Cancel.
void answer_cmyk(bool ok, const char* cyan = nullptr) {
    // Without a cyan value the fields stay as the dialog opened them, and OK accepts the current
    // colour.
    when_dialog_shown("cmyk_values", [ok, cyan](QDialog* d) {
        if (cyan) d->findChild<QLineEdit*>("cyan")->setText(cyan);
        d->findChild<QPushButton*>(ok ? "PushButton2" : "PushButton1")->click();
    });
}

class color_pickers : public ::testing::Test {
protected:
    void SetUp() override { Module1::cmyk.clear(); }
};

TEST_F(color_pickers, color_picker_entries_and_values) {
    color_picker popup;
    EXPECT_EQ(rows_of(popup), picker_names);
    EXPECT_EQ(popup.cname, picker_names);
    EXPECT_EQ(popup.currentIndex(), 0);
    // Index 10 is left out, because asking for "Custom" opens the dialog.
    const std::pair<int, const char*> values[] = {
        {0, "0 0 0 1"}, {1, "0 0 0 0"}, {2, "0 1 1 0"}, {3, "1 0 1 0"}, {4, "1 1 0 0"},
        {5, "1 0 0 0"}, {6, "0 1 0 0"}, {7, "0 0 1 0"}, {8, "0 0 0 .2"}, {9, "0 0 0 .5"},
        {11, "None"}};
    for (auto [index, value] : values) EXPECT_EQ(popup.color_value(index), value) << index;
}

TEST_F(color_pickers, zaduv_color_picker_entries_and_values) {
    zaduv_color_picker popup;
    EXPECT_EQ(rows_of(popup), zaduv_names);
    EXPECT_EQ(popup.cname, zaduv_names);
    EXPECT_EQ(popup.cvalue.size(), 14);
    EXPECT_EQ(popup.currentIndex(), 0);
    const std::pair<int, const char*> values[] = {
        {0, "Stretch"}, {1, "0 0 0 1"}, {9, "0 0 0 .2"}, {10, "0 0 0 .5"}, {12, "Jpeg"}, {13, "None"}};
    for (auto [index, value] : values) EXPECT_EQ(popup.color_value(index), value) << index;
    // The sheet writers look names up in the lists; "Custom" there is white, never asked.
    EXPECT_EQ(popup.cvalue[popup.cname.indexOf("Custom")], "0 0 0 0");
}

TEST_F(color_pickers, an_index_without_an_entry_gives_none) {
    color_picker popup;
    zaduv_color_picker album_popup;
    // 12 is the first index past the end here, as 14 is for the longer list below; -1 is what a
    // combo box reports when nothing is selected.
    for (qint64 index : {-1LL, 12LL, 1000LL}) EXPECT_EQ(popup.color_value(index), "None") << index;
    for (qint64 index : {-1LL, 14LL}) EXPECT_EQ(album_popup.color_value(index), "None") << index;
}

TEST_F(color_pickers, set_color_selects_by_name_ignoring_case) {
    color_picker popup;
    QSignalSpy changes(&popup, &QComboBox::currentIndexChanged);
    const std::pair<const char*, int> names[] = {{"None", 11}, {"none", 11}, {"NONE", 11},
                                                 {"Gray 20", 8}, {"gray 50", 9}, {"Orange", -1},
                                                 {"", -1}, {"black", 0}};
    for (auto [name, index] : names) {
        popup.set_color(name);
        EXPECT_EQ(popup.currentIndex(), index) << name;
    }
    // From the initial 0 the selection goes to 11, 8, 9, -1 and back to 0. The repeated spellings
    // of "None" and the empty name after "Orange" select what is already selected and raise
    // nothing.
    EXPECT_EQ(changes.size(), 5) << "each real change of the selection is raised";
}

TEST_F(color_pickers, first_custom_cancelled_gives_black) {
    color_picker popup;
    answer_cmyk(false);
    // The dialog itself turns the empty colour into black when it opens, so there is a value to
    // return even after Cancel.
    EXPECT_EQ(popup.color_value(10), "0 0 0 1");
}

TEST_F(color_pickers, custom_colour_is_shared_by_every_popup) {
    color_picker popup;
    zaduv_color_picker album_popup;
    scoped_answerer answers;   // cyan 100 on black 100 asks first
    answer_cmyk(true, "100");
    EXPECT_EQ(popup.color_value(10), "1 0 0 1");
    EXPECT_EQ(answers.log->questions, QStringList{"Black is 100%. Ok to proceed ?"});
    answer_cmyk(false);   // opens on the accepted colour; cancelling yields it again
    EXPECT_EQ(album_popup.color_value(11), "1 0 0 1");
    // Cyan and black are both still 100, so this OK asks the black question again; the log is
    // therefore compared before this point.
    answer_cmyk(true);
    EXPECT_EQ(album_popup.color_value(11), "1 0 0 1");
    EXPECT_EQ(popup.cvalue[10], "0 0 0 0") << "the custom colour is not stored in the entry";
}

TEST_F(color_pickers, selecting_custom_from_code_reaches_the_dialog_through_the_owner) {
    zaduv_color_picker popup;
    QString fill_col;
    QObject::connect(&popup, &QComboBox::currentIndexChanged,
                     [&](int index) { fill_col = popup.color_value(index); });
    // A colour without black keeps OK from asking a question, so no answerer is needed here.
    Module1::cmyk = "1 0 0 0";
    answer_cmyk(true);
    // The signal is handled inside this call, so it returns after the dialog has closed and
    // fill_col is set.
    popup.setCurrentIndex(11);
    EXPECT_EQ(fill_col, "1 0 0 0");
}

}  // namespace
