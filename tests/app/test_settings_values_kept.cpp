// What the settings files hold is kept when the windows that read them cannot use it all: album
// defaults none of whose values could be read are never saved over, an import of such a file
// changes nothing, a mark style whose stored sizes cannot be used keeps its stored sides and one
// whose sides were lost its sizes, and a mark style is saved only with sizes that the next start
// can use. The program is started and its windows driven as the user does; what it leaves is
// compared with the files byte for byte.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "app/main_menu.h"
#include "common/qt_print.h"
#include "modules_fixture.h"
#include "zaduv/window/image_pdf.h"

namespace {

class settings_values_kept : public modules_fixture {
protected:
    // The album window opened from the launcher, the check run in it, the window closed.
    static void in_album_window(main_menu& launcher, const std::function<void(image_pdf&)>& check) {
        const launcher_button& album = launcher_buttons[0];
        press_and_close(launcher.menu_member(album.index), album.module, [&](QWidget* opened) {
            auto* window = dynamic_cast<image_pdf*>(opened);
            ASSERT_NE(window, nullptr);
            check(*window);
        });
    }

    // CIRCLE chosen on the REGISTRATION MARKS tab.
    static void choose_circle(image_pdf& window) {
        click_tab(window.TabPanel1(), "REGISTRATION MARKS");
        QTest::mouseClick(window.opa_cnc(1), Qt::LeftButton);
    }

    // Sizes and sides of the chosen style as the tab shows them.
    static QStringList marks_shown(const image_pdf& window) {
        return {window.opa_dia()->text(), window.s_margin()->text(), window.t_margin()->text(),
                window.w_margin()->text(), window.left_right()->currentText(), window.top_bottom()->currentText()};
    }

    // The field's text replaced by the typed one (or emptied), with the keys.
    static void retype(QLineEdit* field, const QString& typed) {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, typed);
    }

    QString native_settings_file(const QString& name) const { return QDir::toNativeSeparators(settings_file(name)); }
};

// "zaduv_format.txt" as a save writes it, with every "~" and "*" lost on the way.
const QByteArray separators_lost = "co_nameACME Prints\n"
                                   "logo_file\n"
                                   "default_file_front\n"
                                   "dp_textfFront text\n"
                                   "dp_sizef14\n"
                                   "default_file_back\n"
                                   "dp_textbBack text\n"
                                   "dp_sizeb10\n"
                                   "bc_w30.00mm\n"
                                   "bc_h10.00mm\n"
                                   "bc_s25.00mm\n"
                                   "Desc[album] [page]\n"
                                   "substrateGloss^Matt\n"
                                   "laminationSoft touch\n"
                                   "Weddingtype_format\n"
                                   "Weddingsh_wd210.00mm\n";

// Lines that carry no value (read past, or a key that lost its "~") do not make a file readable:
// the album defaults show the built-in values, and neither "Save" nor a template save writes over
// the file. A file with one value among such lines is read and saved as usual.
TEST_F(settings_values_kept, album_defaults_without_a_readable_value_are_never_saved_over) {
    struct Case {
        const char* why;
        QByteArray stored;
        QString read_message;  // the message of the reading, as it begins; empty for none
        bool kept;             // the saves are refused, the file left as it is
    };
    const Case cases[] = {
        {"every separator lost", separators_lost, "Lines 1, 4, 5, 7, 8, 9, 10, 11, 12, 13 and 3 more of ", true},
        {"lines read past beside a damaged one", "logo_file~\ndefault_file_front~\ndefault_file_back~\nco_nameACME Prints\n",
         "Line 4 of ", true},
        {"keys that lost their \"~\"", "co_name\nDesc\nsubstrate\nlamination\ndp_textfFront text\n", "Line 5 of ", true},
        {"sizes no field takes", "logo_file~\nbc_w~1e308mm\nbc_h~inf\n", native_settings_file("zaduv_format.txt") + " holds values",
         true},
        {"one value among them", "logo_file\ndefault_file_front\nco_name~ACME Prints\nbc_w30.00mm\n", "Line 4 of ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        write_settings_file("zaduv_format.txt", c.stored);
        answers.log->messages.clear();
        main_menu launcher;
        in_album_window(launcher, [&](image_pdf& window) {
            EXPECT_EQ(window.set_names()->count(), 1);  // "Zaduv Format" alone
            EXPECT_EQ(window.bc_w()->text(), "30.00");
            QTest::keyClicks(window.co_name(), " Other");
            QTest::mouseClick(window.save_button(), Qt::LeftButton);
            QTest::keyClicks(window.new_set(), "Party");
            QTest::mouseClick(window.save_template(), Qt::LeftButton);
            EXPECT_EQ(window.set_names()->count(), c.kept ? 1 : 2);
        });
        const QStringList& messages = answers.log->messages;
        ASSERT_EQ(messages.size(), c.kept ? 3 : 2) << messages.join('\n').toStdString();
        EXPECT_TRUE(messages[0].startsWith(c.read_message)) << messages[0].toStdString();
        const QByteArray saved = read_file(settings_file("zaduv_format.txt"));
        if (c.kept) {
            const QString refusal = "Unable to save the album defaults " + settings_file("zaduv_format.txt") + ": " +
                                    native_settings_file("zaduv_format.txt") + " could not be read, so it is left as it is.";
            EXPECT_EQ(messages[1], refusal);
            EXPECT_EQ(messages[2], "Template : Party was not saved.\n" + refusal);
            EXPECT_EQ(saved, c.stored);
        } else {
            EXPECT_EQ(messages[1], "Template : Party added.");
            EXPECT_TRUE(saved.startsWith("co_name~ACME Prints Other\nlogo_file~\n")) << saved.toStdString();
            EXPECT_TRUE(saved.contains("\nParty*type_format")) << saved.toStdString();
        }
    }
}

// What the album window shows of its stored defaults and templates, and whether "Save" is enabled.
QStringList album_state(const image_pdf& window) {
    QStringList state{window.co_name()->text(), window.dp_textf()->text(), window.desc()->text(),
                      window.set_names()->currentText(), window.save_button()->isEnabled() ? "Save enabled" : "Save disabled"};
    for (int i = 0; i < window.set_names()->count(); ++i) state << window.set_names()->itemText(i);
    return state;
}

// An import of a file none of whose lines gives a value is refused as one of blank lines is: the
// window keeps its values, templates and description, and "Save" stays as it was, so the stored
// defaults are never written over with emptied fields.
TEST_F(settings_values_kept, album_import_without_a_readable_value_changes_nothing) {
    struct Case {
        const char* why;
        QByteArray imported;
    };
    const Case cases[] = {
        {"every separator lost", "co_nameM\xC3\xBCller Fotob\xC3\xBC" "cher\ndp_textfAuftrag f\xC3\xBCr Stra\xC3\x9F" "e\n"
                                 "DescAlbum [order]\nsubstrateGloss^Matt\n"},
        {"default pages naming no file", "logo_file\ndefault_file_front\ndefault_file_back\n"},
        {"default pages naming no file, with their separators", "logo_file~\ndefault_file_front~\r\ndefault_file_back~\n"},
        {"blank lines", "\n  \r\n\n"},
    };
    const QByteArray stored = "co_name~Studio Nord\nlogo_file~\ndefault_file_front~\ndp_textf~Vorderseite\ndp_sizef~14\n"
                              "default_file_back~\ndp_textb~\ndp_sizeb~9.5\nbc_w~30.00mm\nbc_h~10.00mm\nbc_s~25.00mm\n"
                              "Desc~Album [order] Seite [page]\nsubstrate~Gloss\nlamination~Matt\n"
                              "Hochzeit*type_format\rHochzeit*sh_wd*210.00mm\nF\xC3\xAAte*type_format\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        write_settings_file("zaduv_format.txt", stored);
        const QString path = album_import_chosen(c.imported);
        answers.log->messages.clear();
        main_menu launcher;
        in_album_window(launcher, [&](image_pdf& window) {
            window.set_names()->setCurrentIndex(2);
            const QStringList shown = album_state(window);
            ASSERT_EQ(shown.mid(5), QStringList({"Zaduv Format", "Hochzeit", QStringLiteral("F\u00EAte")}));
            EXPECT_EQ(window.desc()->text(), "Album [order] Seite [page]");
            QTest::mouseClick(window.import_button(), Qt::LeftButton);
            EXPECT_EQ(album_state(window), shown);
            QTest::mouseClick(window.save_button(), Qt::LeftButton);
        });
        EXPECT_EQ(answers.log->messages,
                  QStringList({QDir::toNativeSeparators(path) + " holds no album defaults: nothing was imported."}));
        EXPECT_EQ(read_file(settings_file("zaduv_format.txt")), stored);
        EXPECT_EQ(read_file(path), c.imported);
    }
}

// A stored line whose sizes are all empty shows the built-in sizes with the stored line named, and
// its stored sides; "Save Preferences" stores the built-in sizes beside those sides.
TEST_F(settings_values_kept, mark_line_without_usable_sizes_keeps_its_sides) {
    struct Case {
        const char* stored;
        const char* left_right;
        const char* top_bottom;
        const char* saved;
    };
    const Case cases[] = {
        {"1,mm,mm,mm,mm,1,2", "Left", "Bottom", "1,4.00mm,3.00mm,12.50mm,2.00mm,1,2"},
        {"1,,,,,2,1", "Right", "Top", "1,4.00mm,3.00mm,12.50mm,2.00mm,2,1"},
        {"1, in ,in,in , in,2,2", "Right", "Bottom", "1,4.00mm,3.00mm,12.50mm,2.00mm,2,2"},
    };
    const QByteArray other_styles = "1,4.00mm,3.00mm,13.50mm,0.35mm,0,1\n\n1,3.00mm,3.00mm,12.50mm,2.00mm,2,0\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        write_settings_file("opa_pref.txt", QByteArray(c.stored) + "\n" + other_styles);
        answers.log->messages.clear();
        main_menu launcher;
        in_album_window(launcher, [&](image_pdf& window) {
            choose_circle(window);
            EXPECT_EQ(marks_shown(window), QStringList({"4.00", "3.00", "12.50", "2.00", c.left_right, c.top_bottom}));
            EXPECT_EQ(window.data.lr, window.left_right()->currentIndex());
            EXPECT_EQ(window.data.tb, window.top_bottom()->currentIndex());
            QTest::mouseClick(window.save_opa_button(), Qt::LeftButton);
        });
        EXPECT_EQ(answers.log->messages,
                  QStringList({QStringLiteral("The stored REGISTRATION MARKS sizes below cannot be used; the built-in "
                                              "sizes are shown:\nStored settings: ") +
                                   c.stored,
                               "REGISTRATION MARKS preferences saved."}));
        EXPECT_EQ(read_file(settings_file("opa_pref.txt")), QByteArray(c.saved) + "\n" + other_styles);
    }
}

// A stored line that lost its two side fields keeps every size that can be used: the style shows
// them beside the built-in sides, the message names the sides as missing, and "Save Preferences"
// stores the kept sizes.
TEST_F(settings_values_kept, mark_line_without_its_sides_keeps_its_sizes) {
    struct Case {
        const char* stored;  // the L-MARK line
        QStringList sizes_shown;
        QString refused;  // the sizes the message names; empty for none
        const char* saved;
    };
    const Case cases[] = {
        {"1,6.00mm,3.00mm,12.50mm,2.00mm", {"6.00", "3.00", "12.50", "2.00"}, "", "1,6.00mm,3.00mm,12.50mm,2.00mm,0,0"},
        {"1,6.00mm,abc,12.50mm,1e308mm", {"6.00", "3.00", "12.50", "0.35"}, "Side Margin: abc\nLine Thickness: 1e308mm",
         "1,6.00mm,3.00mm,12.50mm,0.35mm,0,0"},
    };
    const QByteArray circle = "1,5.00mm,4.00mm,11.00mm,1.50mm,1,2\n", others = "\n1,3.00mm,3.00mm,12.50mm,2.00mm,2,0\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        write_settings_file("opa_pref.txt", circle + c.stored + "\n" + others);
        answers.log->messages.clear();
        main_menu launcher;
        in_album_window(launcher, [&](image_pdf& window) {
            choose_circle(window);
            EXPECT_EQ(marks_shown(window).mid(4), QStringList({"Left", "Bottom"}));
            QTest::mouseClick(window.opa_cnc(2), Qt::LeftButton);  // L-MARK
            EXPECT_EQ(marks_shown(window), c.sizes_shown + QStringList({"Left & Right", "Top & Bottom"}));
            EXPECT_EQ(window.data.lr, 0);
            EXPECT_EQ(window.data.tb, 0);
            QTest::mouseClick(window.save_opa_button(), Qt::LeftButton);
        });
        const QString sides_missing =
            QStringLiteral("The stored REGISTRATION MARKS settings lack the sides that carry marks; the built-in sides "
                           "are shown (Left & Right, Top & Bottom):\nStored settings: ") +
            c.stored;
        const QString refused = "The stored REGISTRATION MARKS sizes below cannot be used; the built-in sizes are shown:\n" + c.refused;
        EXPECT_EQ(answers.log->messages,
                  QStringList({c.refused.isEmpty() ? sides_missing : refused + "\n\n" + sides_missing,
                               "REGISTRATION MARKS preferences saved."}));
        EXPECT_EQ(read_file(settings_file("opa_pref.txt")), circle + c.saved + "\n" + others);
    }
}

// A byte that damaged one line of the file leaves the other styles as stored: "Save Preferences"
// of another style writes them back byte for byte. The file's other lines are ASCII and tell
// nothing of its encoding, so the damaged line reads as Windows-1252 text would, unnamed.
TEST_F(settings_values_kept, a_damaged_mark_line_leaves_the_other_styles_as_stored) {
    const QByteArray circle = "1,5.00mm,4.00mm,11.00mm,1.50mm,1,2\n", others = "\n1,3.00mm,3.00mm,12.50mm,2.00mm,2,0\n";
    write_settings_file("opa_pref.txt", circle + "1,4.00mm,3.00mm,13.50mm,0.35mm\xC5,0,1\n" + others);
    main_menu launcher;
    in_album_window(launcher, [&](image_pdf& window) {
        choose_circle(window);
        EXPECT_EQ(marks_shown(window), QStringList({"5.00", "4.00", "11.00", "1.50", "Left", "Bottom"}));
        QTest::mouseClick(window.save_opa_button(), Qt::LeftButton);
    });
    EXPECT_EQ(answers.log->messages, QStringList({"REGISTRATION MARKS preferences saved."}));
    EXPECT_EQ(read_file(settings_file("opa_pref.txt")), circle + "1,4.00mm,3.00mm,13.50mm,0.35mm\xC3\x85,0,1\n" + others);
}

// A size field left empty or holding what is no length refuses the save, naming each such field;
// the file and the style's stored settings stay as they were.
TEST_F(settings_values_kept, mark_style_is_saved_only_with_usable_sizes) {
    struct Case {
        const char* why;
        QStringList typed;  // opa_dia, s_margin, t_margin, w_margin; null keeps the shown size
        QString named;      // the refused fields as the message lists them
    };
    const Case cases[] = {
        {"every size emptied", {"", "", "", ""},
         "CIircle Diameter: (empty)\nSide Margin: (empty)\nTop & Bottom Margin: (empty)\nWhite Margin: (empty)"},
        {"one size emptied", {QString(), "", QString(), QString()}, "Side Margin: (empty)"},
        {"blanks alone", {QString(), QString(), QString(), "  "}, "White Margin: (empty)"},
        {"words and numbers no field takes", {"abc", QString(), "1e308", QString()},
         "CIircle Diameter: abc\nTop & Bottom Margin: 1e308"},
    };
    const QByteArray stored = "1,5.00mm,4.00mm,11.00mm,1.50mm,1,2\n1,4.00mm,3.00mm,13.50mm,0.35mm,0,1\n\n\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        write_settings_file("opa_pref.txt", stored);
        answers.log->messages.clear();
        main_menu launcher;
        in_album_window(launcher, [&](image_pdf& window) {
            choose_circle(window);
            QLineEdit* const fields[] = {window.opa_dia(), window.s_margin(), window.t_margin(), window.w_margin()};
            for (int i = 0; i < 4; ++i)
                if (!c.typed[i].isNull()) retype(fields[i], c.typed[i]);
            QTest::mouseClick(window.save_opa_button(), Qt::LeftButton);
            // Chosen again, the style shows what is stored.
            QTest::mouseClick(window.opa_cnc(2), Qt::LeftButton);
            QTest::mouseClick(window.opa_cnc(1), Qt::LeftButton);
            EXPECT_EQ(marks_shown(window), QStringList({"5.00", "4.00", "11.00", "1.50", "Left", "Bottom"}));
        });
        EXPECT_EQ(answers.log->messages,
                  QStringList({"The REGISTRATION MARKS preferences were not saved; the sizes below cannot be used:\n" +
                               c.named}));
        EXPECT_EQ(Module1::opa_pref, "1,5.00mm,4.00mm,11.00mm,1.50mm,1,2");
        EXPECT_EQ(read_file(settings_file("opa_pref.txt")), stored);
    }
}

}  // namespace
