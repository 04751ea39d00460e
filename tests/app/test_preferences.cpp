// "pref.txt": read once at the launcher's opening, rewritten at its closing when the unit changed
// and the user agrees.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>

#include "app/main_menu.h"
#include "common/file_encodings.h"
#include "common/unreadable_entries.h"
#include "settings_fixture.h"

using preferences_file = settings_fixture;

TEST_F(preferences_file, is_read_as_written) {
    struct Case {
        const char* content;  // nullptr: no file
        const char* unit;     // Module1::pref_unit after the opening
        const char* start_unit;
        bool view_imposed;
        bool ignore_bookmarks;
        int unit_row;
    };
    const Case cases[] = {
        {nullptr, "mm", "", false, false, 0},                                         // first run
        {"ignore_bookmarks~0|pref_unit~in|view_imposed~0\n", "in", "in", false, false, 1},
        {"pref_unit~IN", "in", "IN", false, false, 1},                                // capitals select "in"
        {"view_imposed~1|colour~cmyk|ignore_bookmarks~1|pref_unit~cm", "cm", "cm", true, true, 2},  // extra field
        {"PREF_UNIT~cm", "cm", "cm", false, false, 2},                                // keys without regard to case
        {"pref_unit~cm~x", "cm", "cm", false, false, 2},                              // a second "~" ends the value
        {"pref_unit~", "mm", "mm", false, false, 0},                                  // empty unit
        {"view_imposed|pref_unit", "mm", "mm", false, false, 0},                      // fields without "~"
        {"view_imposed~yes", "mm", "mm", false, false, 0},                            // only 1 is true
        {"pref_unit~in ", "in", "in", false, false, 1},                               // blanks at its ends trimmed
        {"", "mm", "mm", false, false, 0},                                            // empty file
        {"pref_unit~in\r\npref_unit~cm\r\n", "in", "in", false, false, 1},            // second line never read
        {"pref_unit~cm|pref_unit~in", "in", "in", false, false, 1},                   // the last field wins
        {"\xEF\xBB\xBF\xEF\xBB\xBFignore_bookmarks~1|pref_unit~cm", "cm", "cm", false, true, 2},  // saved twice with its mark
    };
    for (const Case& c : cases) {
        const char* label = c.content ? c.content : "(no file)";
        QFile::remove(settings_file("pref.txt"));
        if (c.content) write_settings_file("pref.txt", c.content);
        main_menu launcher;
        EXPECT_EQ(Module1::pref_unit, c.unit) << label;
        EXPECT_EQ(Module1::start_units, c.start_unit) << label;
        EXPECT_EQ(Module1::view_imposed, c.view_imposed) << label;
        EXPECT_EQ(launcher.ignore_bookmarks()->isChecked(), c.ignore_bookmarks) << label;
        EXPECT_EQ(launcher.unit_menu()->currentIndex(), c.unit_row) << label;
        EXPECT_TRUE(answers.log->messages.isEmpty()) << label;
    }
}

TEST_F(preferences_file, is_saved_at_close_when_the_unit_changed_and_the_user_agrees) {
    struct Case {
        const char* stored;        // nullptr: no file
        QList<int> rows_picked;    // unit pop-up rows chosen during the run
        bool answer;               // to "Save Preferences ?"
        bool asked;
        const char* saved;         // the file afterwards; nullptr: no file
    };
    const Case cases[] = {
        {nullptr, {}, true, true, "ignore_bookmarks~0|pref_unit~mm|view_imposed~0\n"},  // first run asks
        {nullptr, {}, false, true, nullptr},                                              // "No" writes nothing
        {"pref_unit~mm", {1, 0}, true, false, "pref_unit~mm"},                           // changed and back
        {"pref_unit~IN", {}, true, false, "pref_unit~IN"},                               // same unit in capitals
        {"colour~x|ignore_bookmarks~1|pref_unit~mm|view_imposed~1\nsecond line", {2}, true, true,
         "ignore_bookmarks~1|pref_unit~cm|view_imposed~1\n"},                           // flags kept, rest dropped
        {"pref_unit~mm", {1}, false, true, "pref_unit~mm"},
    };
    for (const Case& c : cases) {
        const char* label = c.stored ? c.stored : "(no file)";
        QFile::remove(settings_file("pref.txt"));
        if (c.stored) write_settings_file("pref.txt", c.stored);
        answers.log->questions.clear();
        answers.log->answers = {c.answer};
        {
            main_menu launcher;
            for (int row : c.rows_picked) launcher.unit_menu()->setCurrentIndex(row);
            EXPECT_TRUE(launcher.close()) << label;
        }
        EXPECT_EQ(answers.log->questions, c.asked ? QStringList({"Save Preferences ?"}) : QStringList()) << label;
        if (c.saved)
            EXPECT_EQ(read_file(settings_file("pref.txt")), QByteArray(c.saved)) << label;
        else
            EXPECT_FALSE(QFileInfo::exists(settings_file("pref.txt"))) << label;
        EXPECT_EQ(QDir(settings_folder()).entryList(QDir::Files | QDir::Hidden).filter("pref"),
                  c.saved ? QStringList({"pref.txt"}) : QStringList())
            << label;  // no temporary file left beside it
    }
}

// A unit the program cannot convert would empty every length and the next save would store them
// empty: it is refused once, with a message, and "mm" stands in for it. The message names the unit
// as stored, a control character by its code, so that nothing of a damaged file reaches the
// message box as it is.
TEST_F(preferences_file, an_unknown_unit_is_refused_once_and_millimetres_used) {
    struct Case { QByteArray content; const char* named; };
    const Case cases[] = {
        {"ignore_bookmarks~1|pref_unit~furlong|view_imposed~1\n", "\"furlong\""},
        {"pref_unit~pt", "\"pt\""},
        {"pref_unit~in\x01|view_imposed~1", "\"in\\x01\""},                  // a control character after the unit
        {"pref_unit~\xff\xfe", "\"\u00FF\u00FE\""},                        // no UTF-8 text: Windows-1252
        {"pref_unit~in\xEF\xBF\xBD", "\"in\\xFFFD\""},                     // a replacement character
        {"pref_unit~in\x7F", "\"in\\x7F\""},                                 // DEL
        {"pref_unit~ \t", "\" \t\""},                                        // blanks only
    };
    for (const auto& [content, named] : cases) {
        const std::string label = content.toHex().toStdString();
        write_settings_file("pref.txt", content);
        answers.log->messages.clear();
        {
            main_menu launcher;
            EXPECT_EQ(Module1::pref_unit, "mm") << label;
            EXPECT_EQ(Module1::start_units, "mm") << label;
            EXPECT_EQ(launcher.unit_menu()->currentText(), "mm") << label;
            ASSERT_EQ(answers.log->messages.size(), 1) << label;
            EXPECT_TRUE(answers.log->messages[0].contains("is not known; \"mm\" is used.")) << label;
            EXPECT_TRUE(answers.log->messages[0].startsWith(QStringLiteral("The unit ") + QString::fromUtf8(named)))
                << label << ": " << answers.log->messages[0].toStdString();
            EXPECT_TRUE(launcher.close()) << label;  // nothing changed: no question, no write
        }
        EXPECT_EQ(read_file(settings_file("pref.txt")), content) << label;
    }
}

// "pref.txt" replaced by a folder, a FIFO or a link: the start goes on in millimetres and says so,
// and a save at close leaves the entry as it was.
TEST_F(preferences_file, an_unreadable_file_is_reported_and_never_written_over) {
    for (const unreadable_entry kind : every_unreadable_entry) {
        const unreadable_entry_at placed(settings_file("pref.txt"), kind, "ignore_bookmarks~1|pref_unit~in|view_imposed~1\n");
        ASSERT_TRUE(placed.made())
            << entry_name(kind);
        answers.log->messages.clear();
        answers.log->questions.clear();
        answers.log->answers = {true};
        {
            main_menu launcher;
            EXPECT_EQ(Module1::pref_unit, "mm") << entry_name(kind);
            ASSERT_EQ(answers.log->messages.size(), 1) << entry_name(kind);
            EXPECT_TRUE(answers.log->messages[0].startsWith("Unable to read the preferences ")) << entry_name(kind);
            launcher.unit_menu()->setCurrentIndex(2);
            EXPECT_TRUE(launcher.close()) << entry_name(kind);
        }
        EXPECT_EQ(answers.log->questions, QStringList({"Save Preferences ?"})) << entry_name(kind);
        ASSERT_EQ(answers.log->messages.size(), 2) << entry_name(kind);
        EXPECT_TRUE(answers.log->messages[1].startsWith("Unable to save the preferences ")) << entry_name(kind);
        const QFileInfo entry(settings_file("pref.txt"));
        EXPECT_EQ(entry.isSymLink(), kind == unreadable_entry::dangling_link || kind == unreadable_entry::link_to_a_file ||
                                         kind == unreadable_entry::link_loop)
            << entry_name(kind);
        EXPECT_EQ(entry.isDir(), kind == unreadable_entry::folder) << entry_name(kind);
        if (kind == unreadable_entry::link_to_a_file)
            EXPECT_EQ(read_file(settings_file("pref.txt.target")), "ignore_bookmarks~1|pref_unit~in|view_imposed~1\n");
        QFile::remove(settings_file("pref.txt.target"));
    }
}

// "pref.txt" saved by another machine's editor, in any of its encodings: the flags and the unit
// are read as written, and the save at close keeps them (in UTF-8).
TEST_F(preferences_file, is_read_in_the_encoding_it_was_saved_in_and_saved_back_whole) {
    for (const file_encoding encoding : every_file_encoding) {
        const char* label = encoding_name(encoding);
        write_settings_file("pref.txt", encoded("ignore_bookmarks~1|pref_unit~in|view_imposed~1\r\n", encoding));
        answers.log->questions.clear();
        answers.log->answers = {true};
        {
            main_menu launcher;
            EXPECT_TRUE(launcher.ignore_bookmarks()->isChecked()) << label;
            EXPECT_TRUE(Module1::view_imposed) << label;
            EXPECT_EQ(launcher.unit_menu()->currentText(), "in") << label;
            launcher.unit_menu()->setCurrentIndex(2);
            EXPECT_TRUE(launcher.close()) << label;
        }
        EXPECT_TRUE(answers.log->messages.isEmpty()) << label;
        EXPECT_EQ(read_file(settings_file("pref.txt")), "ignore_bookmarks~1|pref_unit~cm|view_imposed~1\n") << label;
    }
}
