// The program started on settings folders as print shops leave them: a picture saved in a
// settings file's place or joined to one, files damaged beyond any readable line, line ends
// doubled by a text-mode transfer, a line extended in another editor. What the program shows
// is read back from its windows, and what it leaves is read back from the files.
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <functional>
#include <tuple>

#include "app/main_menu.h"
#include "common/case_names.h"
#include "common/jpeg_fixtures.h"
#include "impose/single_copy.h"
#include "modules_fixture.h"
#include "zaduv/window/image_pdf.h"

namespace {

enum class settings_file { preferences, mark_preferences, album_defaults, presets, stored_description };

struct settings_file_case {
    settings_file file;
    const char* name;   // in the settings folder
    QByteArray sound;   // what the file held before the picture came
};

const settings_file_case settings_files[] = {
    {settings_file::preferences, "pref.txt", "ignore_bookmarks~1|pref_unit~in|view_imposed~1\n"},
    {settings_file::mark_preferences, "opa_pref.txt", "1,5.00mm,4.00mm,11.00mm,1.50mm,1,2\n1,4mm,3mm,13mm,.35mm,2,1\n\n\n"},
    {settings_file::album_defaults, "zaduv_format.txt",
     "co_name~Vintrel Print\nsubstrate~Gloss^Matt\nWedding*type_format\nWedding*rows*2\n"},
    {settings_file::presets, "defaults.txt", "SRA3:kind:sheet\nSRA3:sh_wd:320\nPlate 4UP:pl_wd:745\n"},
    {settings_file::stored_description, "plate_desc.txt", "Job one\n12\nPlate\n36\n"},
};

enum class picture { jpeg, png };
enum class placement { in_its_place, appended };

QByteArray picture_bytes(picture kind) {
    if (kind == picture::jpeg) return plain_jpeg({64, 48}, 300, true);
    QImage image(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, y, QColor(x * 10, y * 15, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void PrintTo(const settings_file_case& c, std::ostream* os) { *os << c.name; }
void PrintTo(picture kind, std::ostream* os) { *os << (kind == picture::jpeg ? "a JPEG" : "a PNG"); }
void PrintTo(placement where, std::ostream* os) { *os << (where == placement::appended ? "appended" : "in its place"); }

using picture_case = std::tuple<settings_file_case, picture, placement>;

std::string picture_case_name(const ::testing::TestParamInfo<picture_case>& info) {
    const auto& [file, kind, where] = info.param;
    return case_name(std::string(file.name) + (kind == picture::jpeg ? " jpeg" : " png") +
                     (where == placement::appended ? " appended" : " in its place"));
}

image_pdf* album_window(QWidget* opened) { return dynamic_cast<image_pdf*>(opened); }
single_copy* impose_window(QWidget* opened) { return dynamic_cast<single_copy*>(opened); }

const launcher_button& album_button = launcher_buttons[0];
const launcher_button& impose_button = launcher_buttons[1];

class print_shop_settings : public modules_fixture {
protected:
    menu* button_of(main_menu& launcher, const launcher_button& button) { return launcher.menu_member(button.index); }

    // The launcher started and closed with the unit changed and "Yes" to "Save Preferences ?".
    void start_and_save_preferences(const std::function<void(main_menu&)>& check) {
        answers.log->answers = {true};
        main_menu launcher;
        check(launcher);
        launcher.unit_menu()->setCurrentIndex(2);
        EXPECT_TRUE(launcher.close());
    }

    // CIRCLE chosen on the REGISTRATION MARKS tab, its sizes read back, and "Save Preferences" pressed.
    QStringList circle_shown_and_saved() {
        QStringList shown;
        main_menu launcher;
        press_and_close(button_of(launcher, album_button), album_button.module, [&](QWidget* opened) {
            image_pdf* window = album_window(opened);
            ASSERT_NE(window, nullptr);
            click_tab(window->TabPanel1(), "REGISTRATION MARKS");
            QTest::mouseClick(window->opa_cnc(1), Qt::LeftButton);
            shown = {window->opa_dia()->text(), window->s_margin()->text(), window->t_margin()->text(),
                     window->w_margin()->text(), QString::number(window->left_right()->currentIndex()),
                     QString::number(window->top_bottom()->currentIndex())};
            QTest::mouseClick(window->save_opa_button(), Qt::LeftButton);
        });
        return shown;
    }

    // The messages shown, in order, each beginning as given.
    void expect_messages_beginning(const QStringList& beginnings) const {
        const QStringList& messages = answers.log->messages;
        ASSERT_EQ(messages.size(), beginnings.size()) << messages.join('\n').toStdString();
        for (qsizetype i = 0; i < messages.size(); ++i)
            EXPECT_TRUE(messages[i].startsWith(beginnings[i])) << messages[i].toStdString();
    }
};

const QString no_text_reason = QStringLiteral("it holds bytes that are no text (binary data, as in a picture or a program)");

class settings_file_picture : public print_shop_settings, public ::testing::WithParamInterface<picture_case> {};

// The file is named as one that holds no text; nothing of it reaches a field, a list or a pop-up,
// and every save that would write over it is refused with a message, leaving it byte for byte.
TEST_P(settings_file_picture, is_named_unreadable_gives_nothing_and_is_never_saved_over) {
    const auto& [file, kind, where] = GetParam();
    const QByteArray stored = (where == placement::appended ? file.sound : QByteArray()) + picture_bytes(kind);
    write_settings_file(file.name, stored);
    switch (file.file) {
        case settings_file::preferences:
            start_and_save_preferences([](main_menu& launcher) {
                EXPECT_EQ(Module1::pref_unit, "mm");
                EXPECT_FALSE(launcher.ignore_bookmarks()->isChecked());
                EXPECT_FALSE(Module1::view_imposed);
            });
            expect_messages_beginning({"Unable to read the preferences ", "Unable to save the preferences "});
            break;
        case settings_file::mark_preferences:
            EXPECT_EQ(circle_shown_and_saved(), QStringList({"4.00", "3.00", "12.50", "2.00", "0", "0"}));
            EXPECT_EQ(Module1::opa_pref, "");
            EXPECT_EQ(Module1::cnc_pref, "");
            expect_messages_beginning({"Unable to read the REGISTRATION MARKS preferences ", "Unable to save OPA Preferences"});
            break;
        case settings_file::album_defaults: {
            main_menu launcher;
            press_and_close(button_of(launcher, album_button), album_button.module, [&](QWidget* opened) {
                image_pdf* window = album_window(opened);
                ASSERT_NE(window, nullptr);
                EXPECT_EQ(window->co_name()->text(), "");
                EXPECT_EQ(window->substrate_list()->rowCount(), 0);
                EXPECT_EQ(window->set_names()->count(), 1) << window->set_names()->itemText(1).toStdString();
                QTest::keyClicks(window->co_name(), "Other");
                QTest::mouseClick(window->save_button(), Qt::LeftButton);
            });
            expect_messages_beginning({"Unable to read the album defaults ", "Unable to save the album defaults "});
            break;
        }
        case settings_file::presets: {
            main_menu launcher;
            press_and_close(button_of(launcher, impose_button), impose_button.module, [&](QWidget* opened) {
                single_copy* window = impose_window(opened);
                ASSERT_NE(window, nullptr);
                EXPECT_EQ(window->control<QComboBox>("set_names")->count(), 1);    // "Custom" alone
                EXPECT_EQ(window->control<QComboBox>("plate_names")->count(), 1);  // "None" alone
            });
            expect_messages_beginning({"Unable to open defaults folder\n" + QDir::toNativeSeparators(settings_file(file.name))});
            break;
        }
        case settings_file::stored_description: {
            main_menu launcher;
            press_and_close(button_of(launcher, impose_button), impose_button.module, [&](QWidget* opened) {
                single_copy* window = impose_window(opened);
                ASSERT_NE(window, nullptr);
                auto* job_desc = window->control<QLineEdit>("job_desc");
                const QString shown = job_desc->text();
                QTest::mouseClick(window->control<QPushButton>("PushButton7"), Qt::LeftButton);  // "Load Desc."
                EXPECT_EQ(job_desc->text(), shown);
                QTest::mouseClick(window->control<QPushButton>("PushButton6"), Qt::LeftButton);  // "Save Desc."
            });
            expect_messages_beginning({"Unable to read the stored description ",
                                       QDir::toNativeSeparators(settings_file(file.name)) + " could not be read, so it is left"});
            break;
        }
    }
    EXPECT_TRUE(answers.log->messages.value(0).endsWith(no_text_reason)) << answers.log->messages.value(0).toStdString();
    EXPECT_EQ(read_file(settings_file(file.name)), stored);
    EXPECT_EQ(QDir(settings_folder()).entryList(QDir::Files | QDir::Hidden).filter(file.name).size(), 1)
        << "no temporary file left beside it";
}

INSTANTIATE_TEST_SUITE_P(pictures, settings_file_picture,
                         ::testing::Combine(::testing::ValuesIn(settings_files),
                                            ::testing::Values(picture::jpeg, picture::png),
                                            ::testing::Values(placement::in_its_place, placement::appended)),
                         picture_case_name);

}  // namespace

namespace {

// The lines of CIRCLE, L-MARK, PLUS-MARK and SQUARE as a save of this program writes them.
const char* const mark_lines[] = {"1,5.00mm,4.00mm,11.00mm,1.50mm,1,2", "1,4.00mm,3.00mm,13.50mm,0.35mm,0,1",
                                  "1,6.00mm,2.00mm,14.00mm,0.50mm,2,0", "1,3.00mm,3.00mm,12.50mm,2.00mm,0,2"};

QByteArray joined_lines(const QStringList& lines, const char* line_end) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + line_end;
    return bytes;
}

}  // namespace

// A file whose every line is damaged was read, but none of it could be used: like a file whose
// reading failed, it is not written over by a save, which would keep nothing of it.
TEST_F(print_shop_settings, a_file_without_a_readable_line_is_never_saved_over) {
    struct Case {
        const char* name;
        QByteArray stored;
        QStringList messages;  // as they begin
    };
    const Case cases[] = {
        {"zaduv_format.txt", "co_name~Vintrel\x01 Print\nWedding\x1b*type_format\n\x7f\n",
         {"Lines 1, 2, 3 of ", "Unable to save the album defaults "}},
        {"opa_pref.txt", "1,5.00mm,4.00mm,11.00mm,1.50mm,1,2\x1b\n\n1,6mm,2mm,14mm,.5mm,2,0\x01\n",
         {"Lines 1, 3 of ", "Unable to save OPA Preferences"}},
        {"plate_desc.txt", "Job one\x01\n12\nPlate\n36\n",
         {"Unable to read the stored description ", QDir::toNativeSeparators(settings_file("plate_desc.txt"))}},
        {"pref.txt", "\x1b[2J\x01\n", {"Unable to read the preferences ", "Unable to save the preferences "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_settings_file(c.name, c.stored);
        answers.log->messages.clear();
        if (QString(c.name) == "zaduv_format.txt") {
            main_menu launcher;
            press_and_close(button_of(launcher, album_button), album_button.module, [&](QWidget* opened) {
                image_pdf* window = album_window(opened);
                ASSERT_NE(window, nullptr);
                EXPECT_EQ(window->co_name()->text(), "");
                EXPECT_EQ(window->set_names()->count(), 1);
                QTest::keyClicks(window->co_name(), "Other");
                QTest::mouseClick(window->save_button(), Qt::LeftButton);
            });
        } else if (QString(c.name) == "pref.txt") {
            start_and_save_preferences([](main_menu&) { EXPECT_EQ(Module1::pref_unit, "mm"); });
        } else if (QString(c.name) == "opa_pref.txt") {
            EXPECT_EQ(circle_shown_and_saved(), QStringList({"4.00", "3.00", "12.50", "2.00", "0", "0"}));
        } else {
            main_menu launcher;
            press_and_close(button_of(launcher, impose_button), impose_button.module, [&](QWidget* opened) {
                single_copy* window = impose_window(opened);
                ASSERT_NE(window, nullptr);
                QTest::mouseClick(window->control<QPushButton>("PushButton7"), Qt::LeftButton);  // "Load Desc."
                EXPECT_NE(window->control<QLineEdit>("job_desc")->text(), "Job one\x01");
                QTest::mouseClick(window->control<QPushButton>("PushButton6"), Qt::LeftButton);  // "Save Desc."
            });
        }
        expect_messages_beginning(c.messages);
        EXPECT_EQ(read_file(settings_file(c.name)), c.stored);
        QFile::remove(settings_file(c.name));
    }
}

// A CRLF file sent once more through a text-mode transfer ends its lines in CR CR LF: each is one
// line end, so that no style takes the sizes of the one before it, and a save keeps every line.
TEST_F(print_shop_settings, line_ends_doubled_by_a_transfer_are_one_line_end) {
    write_settings_file("opa_pref.txt", joined_lines({mark_lines[0], mark_lines[1], mark_lines[2], mark_lines[3]}, "\r\r\n"));
    write_settings_file("plate_desc.txt", "Job one\r\r\n12\r\r\nPlate 4UP\r\r\n36\r\r\n");
    main_menu launcher;
    EXPECT_EQ(Module1::plus_pref, mark_lines[2]);
    press_and_close(button_of(launcher, album_button), album_button.module, [&](QWidget* opened) {
        image_pdf* window = album_window(opened);
        ASSERT_NE(window, nullptr);
        click_tab(window->TabPanel1(), "REGISTRATION MARKS");
        QTest::mouseClick(window->opa_cnc(3), Qt::LeftButton);  // PLUS-MARK
        EXPECT_EQ(QStringList({window->opa_dia()->text(), window->s_margin()->text(), window->t_margin()->text(),
                               window->w_margin()->text()}),
                  QStringList({"6.00", "2.00", "14.00", "0.50"}));
        QTest::mouseClick(window->opa_cnc(1), Qt::LeftButton);  // CIRCLE
        window->opa_dia()->setText("4.50");
        QTest::mouseClick(window->save_opa_button(), Qt::LeftButton);
    });
    EXPECT_EQ(read_file(settings_file("opa_pref.txt")),
              joined_lines({"1,4.50mm,4.00mm,11.00mm,1.50mm,1,2", mark_lines[1], mark_lines[2], mark_lines[3]}, "\n"));
    press_and_close(button_of(launcher, impose_button), impose_button.module, [&](QWidget* opened) {
        single_copy* window = impose_window(opened);
        ASSERT_NE(window, nullptr);
        QTest::mouseClick(window->control<QPushButton>("PushButton7"), Qt::LeftButton);  // "Load Desc."
        EXPECT_EQ(window->control<QLineEdit>("job_desc")->text(), "Job one");
        EXPECT_EQ(window->control<QLineEdit>("job_desc_size")->text(), "12");
        EXPECT_EQ(window->control<QLineEdit>("plate_desc")->text(), "Plate 4UP");
        EXPECT_EQ(window->control<QLineEdit>("plate_desc_size")->text(), "36");
        QTest::mouseClick(window->control<QPushButton>("PushButton6"), Qt::LeftButton);  // "Save Desc."
    });
    EXPECT_EQ(read_file(settings_file("plate_desc.txt")), "Job one\n12\nPlate 4UP\n36\n");
    EXPECT_EQ(answers.log->messages, QStringList({"REGISTRATION MARKS preferences saved."}));
}

// A line the program saved in UTF-8 and an "ANSI" editor extended: each name keeps its letters,
// and "Save" stores them all in UTF-8. The rest of the file being UTF-8, the extended line is
// named for the user to check.
TEST_F(print_shop_settings, a_line_of_utf8_and_ansi_letters_keeps_both) {
    write_settings_file("zaduv_format.txt", "co_name~M\xC3\xBCller\nsubstrate~Gl\xC3\xA4nzend^Matt^S\xE9mi-mat\n");
    main_menu launcher;
    press_and_close(button_of(launcher, album_button), album_button.module, [&](QWidget* opened) {
        image_pdf* window = album_window(opened);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(names_in_list(window->substrate_list()),
                  QStringList({QStringLiteral("Gl\u00E4nzend"), "Matt", QStringLiteral("S\u00E9mi-mat")}));
        QTest::keyClicks(window->co_name(), " GmbH");
        QTest::mouseClick(window->save_button(), Qt::LeftButton);
    });
    const QByteArray saved = read_file(settings_file("zaduv_format.txt"));
    EXPECT_TRUE(saved.startsWith("co_name~M\xC3\xBCller GmbH\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\nsubstrate~Gl\xC3\xA4nzend^Matt^S\xC3\xA9mi-mat\n")) << saved.toStdString();
    EXPECT_EQ(answers.log->messages,
              QStringList({"Line 2 of " + QDir::toNativeSeparators(settings_file("zaduv_format.txt")) +
                           " is not UTF-8 like the rest of the file and was read as \"ANSI\" (Windows-1252) text: please check it."}));
}
