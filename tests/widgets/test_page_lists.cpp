#include <QTest>
#include <gtest/gtest.h>

#include "common/qt_print.h"
#include "widgets/page_list.h"
#include "widgets/page_list_only.h"

namespace {

struct expansion_case {
    const char* typed;
    qint64 page_count;
    const char* expanded;
};

// The page_list field: an empty text means every page.
const expansion_case page_list_cases[] = {
    {"", 6, ",1,2,3,4,5,6,"},
    {"   ", 6, ",1,2,3,4,5,6,"},            // blanks only
    {"All", 6, ",1,2,3,4,5,6,"},
    {"Others", 2, ",1,2,"},                 // accepted though no key gives it
    {"right, left", 3, ",1,2,3,"},          // blanks and letter case ignored
    {"bottom,top", 2, ",1,2,"},
    {"Odd", 6, ",1,3,5,"},
    {"Even", 5, ",2,4,"},
    {"Even", 1, ","},
    {"All", 0, ","},
    {"1,3-5,9", 6, ",1,3,4,5,9,"},          // pages above the count stay
    {"1 - 3", 6, ",1,2,3,"},
    {"5-3", 6, ","},                        // reversed range lists nothing
    {"3-3", 6, ",3,"},
    {"-2", 6, ",0,1,2,"},                   // nothing before "-" is page 0
    {"4-", 6, ","},
    {"2-4-6", 6, ",2,3,4,"},                // after a second "-" is ignored
    {"1.9-3.2", 6, ",1,2,3,"},              // fractions cut off
    {"3,3,1", 6, ",3,3,1,"},                // order and repeats kept
    {"03,x", 6, ",03,x,"},                  // kept as typed: selects no page
    {"03-03", 6, ",3,"},                    // the same number as a range does
    {"1,,2,", 6, ",1,,2,,"},
    {"Left,Right", 6, ",Left,Right,"},      // keywords only in their own order
    {"Top,Bottom", 6, ",Top,Bottom,"},
};

// The album field page_list_only: an empty text selects nothing.
const expansion_case page_list_only_cases[] = {
    {"", 6, ""},
    {"   ", 6, ""},
    {"All", 6, ",1,2,3,4,5,6,"},
    {"Others", 3, ",1,2,3,"},
    {"Odd", 6, ",1,3,5,"},
    {"Even", 5, ",2,4,"},
    {"odd", 6, ",1,3,5,"},
    {"Right,Left", 2, ",1,2,"},
    {"Bottom,Top", 2, ",1,2,"},
    {"All", 0, ","},
    {"All", -3, ","},
    {"1, 3, 5 - 7", 6, ",1,3,5,6,7,"},
    {"9-12", 6, ",9,10,11,12,"},
    {"7-5", 6, ","},
    {"5,3,5", 6, ",5,3,5,"},
    {"0-2", 6, ",0,1,2,"},
    {"05", 6, ",05,"},
    {"2.9-4.1", 6, ",2,3,4,"},
    {"-3", 6, ",0,1,2,3,"},
    {"3-", 6, ","},
    {"1-2-9", 6, ",1,2,"},
    {"1,,2", 6, ",1,,2,"},
    {"1,", 6, ",1,,"},
    {"x-2", 6, ",0,1,2,"},
    {"All,3", 6, ",All,3,"},
};

TEST(page_selection, page_list_expands_the_worked_examples) {
    for (const auto& c : page_list_cases) {
        page_list field;
        field.setText(c.typed);
        EXPECT_EQ(field.pages(c.page_count), c.expanded) << '"' << c.typed << "\" of " << c.page_count;
        EXPECT_EQ(field.text(), c.typed) << "pages() must not change the field";
    }
}

TEST(page_selection, page_list_only_expands_the_worked_examples) {
    for (const auto& c : page_list_only_cases) {
        page_list_only field;
        field.setText(c.typed);
        EXPECT_EQ(field.pages(c.page_count), c.expanded) << '"' << c.typed << "\" of " << c.page_count;
    }
}

struct key_case {
    const char* typed;
    const char* shown;
};

// What the user sees after typing into a field: a keyword's letter typed first gives the
// keyword, and a word typed whole gives that word, never the keyword with letters appended.
TEST(page_selection, page_list_typed_words_and_keyword_letters) {
    const key_case cases[] = {
        {"Odd", "Odd"},   {"Even", "Even"},  {"All", "All"},  {"Right,Left", "Right,Left"},
        {"Bottom,Top", "Bottom,Top"},        {"odd", "Odd"},  {"EVEN", "EVEN"},
        {"Others", "Others"},                // no key gives it, typing it does
        {"o", "Odd"},     {"e", "Even"},     {"a", "All"},    {"r", "Right,Left"},
        {"B", "Bottom,Top"},
        {"1,2e", "1,2e"}, {"5-9a", "5-9a"},  // a letter after pages is typed as it is
        {"1,2x", "1,2x"}, {"3-5,8", "3-5,8"},
    };
    for (const auto& c : cases) {
        page_list field;
        QTest::keyClicks(&field, c.typed);
        EXPECT_EQ(field.text(), c.shown) << c.typed;
    }
}

TEST(page_selection, page_list_only_typed_words_and_keyword_letters) {
    const key_case cases[] = {
        {"All", "All"},   {"Others", "Others"}, {"Odd", "Odd"},  {"Even", "Even"},
        {"a", "All"},     {"O", "Others"},      {"1-3a", "1-3a"}, {"1, 2-4", "1, 2-4"},
    };
    for (const auto& c : cases) {
        page_list_only field;
        QTest::keyClicks(&field, c.typed);
        EXPECT_EQ(field.text(), c.shown) << c.typed;
    }
}

// A field whose whole text is selected (as giving it the focus does) is replaced by the first
// key typed: a keyword letter puts in its keyword, a typed word that word.
TEST(page_selection, a_wholly_selected_field_takes_a_keyword_or_a_word) {
    for (const char* typed : {"e", "Even"}) {
        page_list field;
        QTest::keyClicks(&field, "3-5");
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&field, typed);
        EXPECT_EQ(field.text(), "Even") << typed;
    }
    page_list_only album;
    QTest::keyClicks(&album, "2,4");
    album.selectAll();
    QTest::keyClicks(&album, "All");
    EXPECT_EQ(album.text(), "All");
}

// A letter with Ctrl, Alt or Meta is a shortcut, never a keyword: Ctrl+A must not turn the
// typed pages into "All" and so convert every page. With Ctrl the field does what a plain line
// edit does with the same key; with Alt or Meta it types nothing.
struct modified_key_case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const modified_key_case modified_keys[] = {
    {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_O, Qt::ControlModifier}, {Qt::Key_E, Qt::ControlModifier},
    {Qt::Key_R, Qt::ControlModifier}, {Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_A, Qt::AltModifier},     {Qt::Key_O, Qt::AltModifier},     {Qt::Key_E, Qt::MetaModifier},
    {Qt::Key_A, Qt::MetaModifier},    {Qt::Key_X, Qt::AltModifier},
    {Qt::Key_B, Qt::ControlModifier | Qt::AltModifier},
};

template <class Field>
void expect_line_edit_behaviour(const char* typed, const QStringList& keywords) {
    for (const modified_key_case& c : modified_keys) {
        const std::string key = QKeySequence(c.key | c.modifiers).toString().toStdString();
        Field field;
        QLineEdit plain;
        for (QLineEdit* edit : {static_cast<QLineEdit*>(&field), &plain}) {
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, c.key, c.modifiers);
        }
        EXPECT_FALSE(keywords.contains(field.text())) << key;
        if (c.modifiers & (Qt::AltModifier | Qt::MetaModifier)) {
            EXPECT_EQ(field.text(), typed) << key;
            continue;
        }
        EXPECT_EQ(field.text(), plain.text()) << key;
        EXPECT_EQ(field.selectedText(), plain.selectedText()) << key;
    }
}

TEST(page_selection, page_list_keywords_need_the_plain_letter) {
    expect_line_edit_behaviour<page_list>("1,3", {"All", "Odd", "Even", "Right,Left", "Bottom,Top"});

    page_list field;
    QTest::keyClicks(&field, "1,3");
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field.text(), "1,3");
    EXPECT_EQ(field.selectedText(), "1,3") << "Ctrl+A selects all the text";
    QTest::keyClick(&field, Qt::Key_E, Qt::ShiftModifier);
    EXPECT_EQ(field.text(), "Even") << "Shift alone still types the letter";
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_O, Qt::KeypadModifier);
    EXPECT_EQ(field.text(), "Odd");
}

TEST(page_selection, page_list_only_keywords_need_the_plain_letter) {
    expect_line_edit_behaviour<page_list_only>("2-4", {"All", "Others"});

    page_list_only field;
    QTest::keyClicks(&field, "2-4");
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field.selectedText(), "2-4");
    QTest::keyClick(&field, Qt::Key_A);
    EXPECT_EQ(field.text(), "All");
}

TEST(page_selection, a_keyword_key_is_a_change_of_the_text) {
    page_list field;
    QStringList seen;
    QObject::connect(&field, &QLineEdit::textChanged, [&seen](const QString& t) { seen << t; });
    QTest::keyClicks(&field, "b");
    EXPECT_EQ(seen.last(), "Bottom,Top");
}

}  // namespace
