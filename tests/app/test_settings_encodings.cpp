// Settings files as "ANSI" (Windows-1252) editors and older installations leave them, read
// through the windows that use them and saved again: the letters shown and the bytes saved are
// those of the text meant, and no line of a Windows-1252 file is named. A UTF-8 file one of whose
// lines a byte damaged, or an "ANSI" editor wrote, reads every other line as written and names
// that one. Files in an encoding the program does not read are refused whole and named as text,
// with what to do.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "app/main_menu.h"
#include "common/case_names.h"
#include "common/file_encodings.h"
#include "common/qt_print.h"
#include "common/real_lines.h"
#include "impose/single_copy.h"
#include "modules_fixture.h"
#include "zaduv/model/zaduv_defaults_file.h"
#include "zaduv/window/image_pdf.h"

namespace {

// The file a line stands in: one an "ANSI" editor wrote or extended (it holds the mixed substrate
// line below, whose "S\xE9mi" is no UTF-8), or one that is UTF-8 throughout, as this program and
// modern editors write it.
enum class file_kind { ansi, utf8 };

struct ansi_line {
    const char* name;
    QByteArray stored;  // as the editor saved it
    std::u16string_view meant;
    file_kind file = file_kind::ansi;
    // A line a UTF-8 editor wrote into an "ANSI" file, or one of this program kept when an "ANSI"
    // editor extended its file: it reads as written on a line of its own, where in a line with the
    // file's Windows-1252 letters it may read as Windows-1252. Such lines outnumber the extended
    // substrate line, which is named for the user to check.
    bool words_on_own_line = false;
};

// Lines an "ANSI" editor wrote, where a letter followed by a quote, a dash, an ellipsis, a
// no-break space or a sign forms what could be a UTF-8 letter; lines saved in UTF-8 and extended
// in such an editor; words of other scripts a UTF-8 editor wrote into such a file; and lines of
// UTF-8 files whose letters an "ANSI" editor could have written in the same bytes.
const ansi_line ansi_lines[] = {
    {"German quotes and a dash after sharp s", "Mit \x84herzlichem Gru\xDF\x93 \x96 Ihr Team",
     u"Mit \u201Eherzlichem Gru\u00DF\u201C \u2013 Ihr Team"},
    {"an em dash after sharp s", "Ma\xDF\x97[order]", u"Ma\u00DF\u2014[order]"},
    {"French guillemets with no-break spaces", "Le caf\xE9\xA0\xBB et \xAB\xA0\xC9T\xC9\xA0\xBB",
     u"Le caf\u00E9\u00A0\u00BB et \u00AB\u00A0\u00C9T\u00C9\u00A0\u00BB"},
    {"E acute and e acute before a no-break space", "Feuille \xAB\xA0\xC9t\xE9\xA0\xBB",
     u"Feuille \u00AB\u00A0\u00C9t\u00E9\u00A0\u00BB"},
    {"e acute before a no-break space, e grave", "Caf\xE9\xA0\xBB H\xE9l\xE8ne", u"Caf\u00E9\u00A0\u00BB H\u00E9l\u00E8ne"},
    {"the only accent of its line before a no-break space", "Au caf\xE9\xA0\xBB", u"Au caf\u00E9\u00A0\u00BB"},
    {"capitals before an ellipsis", "\xC9T\xC9\x85 \xC0 BIENT\xD4T", u"\u00C9T\u00C9\u2026 \u00C0 BIENT\u00D4T"},
    {"UTF-8 and ANSI letters in one line", "Gl\xC3\xA4nzend^Matt^S\xE9mi-mat", u"Gl\u00E4nzend^Matt^S\u00E9mi-mat"},
    {"UTF-8 quotes and ANSI letters in one line", "\xE2\x80\x9EGru\xC3\x9F\xE2\x80\x9C \x96 M\xFCller",
     u"\u201EGru\u00DF\u201C \u2013 M\u00FCller"},
    {"E acute before a registered sign", "NESTL\xC9\xAE Kaffee", u"NESTL\u00C9\u00AE Kaffee"},
    {"E acute before a trade mark sign", "CAF\xC9\x99 Premium", u"CAF\u00C9\u2122 Premium"},
    {"Finnish capitals before closing quotes", "\x94P\xC4\xC4\x94 ja \x94HYV\xC4\xC4\x94",
     u"\u201DP\u00C4\u00C4\u201D ja \u201DHYV\u00C4\u00C4\u201D"},
    {"A umlaut before an ellipsis", "HYV\xC4\xC4\x85", u"HYV\u00C4\u00C4\u2026"},
    {"Swedish A ring before a closing quote", "\x94S\xC5\x94", u"\u201DS\u00C5\u201D"},
    {"Danish A ring before a guillemet", "\xBB" "BL\xC5\xAB", u"\u00BB" "BL\u00C5\u00AB"},
    {"E grave before a no-break space", "PERCH\xC8\xA0\xBB", u"PERCH\u00C8\u00A0\u00BB"},
    {"sharp s before an apostrophe inside a word", "Wei\xDF\x92sche Druckerei", u"Wei\u00DF\u2019sche Druckerei"},
    {"sharp s before a dash joining two words", "Gro\xDF\x96Klein", u"Gro\u00DF\u2013Klein"},
    {"capitals joined by an apostrophe after E acute", "JOS\xC9\x92S BAKERY", u"JOS\u00C9\u2019S BAKERY"},
    {"capitals joined by a dash after E acute", "CAF\xC9\x96" "BAR", u"CAF\u00C9\u2013" "BAR"},
    {"capitals joined by a dash after U acute", "PER\xDA\x96" "CHILE", u"PER\u00DA\u2013" "CHILE"},
    {"a Cyrillic line of a UTF-8 editor", "\xD0\x9C\xD0\xB8\xD1\x80 \xD1\x84\xD0\xBE\xD1\x82\xD0\xBE",
     u"\u041C\u0438\u0440 \u0444\u043E\u0442\u043E", file_kind::ansi, true},
    {"Chinese and Greek words of a UTF-8 editor", "\xE5\x8D\xB0\xE5\x88\xB7 \xCE\xB1\xCE\xBB\xCE\xBC\xCF\x80\xCE\xBF\xCF\x85\xCE\xBC",
     u"\u5370\u5237 \u03B1\u03BB\u03BC\u03C0\u03BF\u03C5\u03BC", file_kind::ansi, true},
    {"a Czech word of a UTF-8 editor", "k\xC5\xAF\xC5\x88", u"k\u016F\u0148", file_kind::ansi, true},
    {"a Polish name kept in UTF-8", "Drukarnia Gda\xC5\x84sk, Micha\xC5\x82 Nowak", u"Drukarnia Gda\u0144sk, Micha\u0142 Nowak",
     file_kind::ansi, true},
    {"a Turkish name kept in UTF-8", "K\xC4\xB1rm\xC4\xB1z\xC4\xB1 Bask\xC4\xB1, Kad\xC4\xB1k\xC3\xB6y",
     u"K\u0131rm\u0131z\u0131 Bask\u0131, Kad\u0131k\u00F6y", file_kind::ansi, true},
    {"a Romanian town in capitals kept in UTF-8", "Tipografia Bra\xC8\x99ov, T\xC3\x82RGU MURE\xC8\x98",
     u"Tipografia Bra\u0219ov, T\u00C2RGU MURE\u0218", file_kind::ansi, true},
    {"a Vietnamese name kept in UTF-8", "Nguy\xE1\xBB\x85n V\xC4\x83n An, H\xC3\xA0 N\xE1\xBB\x99i",
     u"Nguy\u1EC5n V\u0103n An, H\u00E0 N\u1ED9i", file_kind::ansi, true},
    {"an okina kept in UTF-8", "Hawai\xCA\xBBi Print Co.", u"Hawai\u02BBi Print Co.", file_kind::ansi, true},
    {"a Greek letter alone kept in UTF-8", "Version \xCE\xB1", u"Version \u03B1", file_kind::ansi, true},
    // Bytes Windows-1252 leaves unassigned: such a line can only be UTF-8.
    {"a Cyrillic letter Windows-1252 cannot read", "Studio \xD0\x81", u"Studio \u0401", file_kind::ansi, true},
    {"a decomposed e acute", "Cafe\xCC\x81 Noir", u"Cafe\u0301 Noir", file_kind::ansi, true},
    {"a picture letter", "Wedding \xF0\x9F\x92\x8D", u"Wedding \U0001F48D", file_kind::ansi, true},
    {"an okina after a Latin letter", "Hawai\xCA\xBBi Print Co.", u"Hawai\u02BBi Print Co.", file_kind::utf8},
    {"Uzbek Latin", "O\xCA\xBBzbekiston", u"O\u02BBzbekiston", file_kind::utf8},
    {"an open o after a Latin letter", "K\xC9\x94" "fi", u"K\u0254" "fi", file_kind::utf8},
    {"a Greek capital after Latin letters", "Typ\xCE\x94", u"Typ\u0394", file_kind::utf8},
    {"a CJK letter after Latin letters", "Album\xE6\x97\x85", u"Album\u65C5", file_kind::utf8},
    {"UTF-8 letters of Central European text", "Tak\xC5\xBE \xC5\x81\xC3\xB3" "d\xC5\xBA", u"Tak\u017E \u0141\u00F3" "d\u017A",
     file_kind::utf8},
    // An "ANSI" file whose only accents happen to form UTF-8 is UTF-8 throughout: it reads so, as
    // the window shows before any save, and is saved back as it is.
    {"an ANSI em dash after sharp s alone in its file", "Ma\xDF\x97[order]", u"Ma\u07D7[order]", file_kind::utf8},
};

void PrintTo(const ansi_line& line, std::ostream* os) { *os << line.name; }

QString meant_text(const ansi_line& line) { return QString::fromUtf16(line.meant.data(), line.meant.size()); }

// A settings text with the line put in place of each "@", and a substrate line in place of "#":
// once as the editors stored it, once as meant. In an "ANSI" file the substrate line was saved in
// UTF-8 and extended in an "ANSI" editor; in a UTF-8 file it is UTF-8.
struct file_of_lines {
    QByteArray stored;
    QString meant;
};

file_of_lines with_line(const char* form, const ansi_line& line) {
    QByteArray stored(form);
    QString text = QString::fromLatin1(form);
    stored.replace("#", line.file == file_kind::ansi ? "Gl\xC3\xA4nzend^Matt^S\xE9mi-mat" : "Gl\xC3\xA4nzend^Matt^S\xC3\xA9mi-mat");
    text.replace('#', QStringLiteral("Gl\u00E4nzend^Matt^S\u00E9mi-mat"));
    return {stored.replace("@", line.stored), text.replace('@', meant_text(line))};
}

// "zaduv_format.txt" as a "Save" of the DEFAULTS tab writes it.
const char* const album_settings_form =
    "co_name~@\nlogo_file~\ndefault_file_front~\ndp_textf~@\ndp_sizef~14\ndefault_file_back~\ndp_textb~Back\n"
    "dp_sizeb~9.5\nbc_w~32.50mm\nbc_h~12.00mm\nbc_s~25.40mm\nDesc~@\nsubstrate~#\nlamination~Soft touch\n";

// The album defaults as an export file holds them.
const char* const album_export_form =
    "co_name~@\ndp_textf~@\ndp_sizef~14\ndp_textb~Back\ndp_sizeb~9.5\nbc_w~32.50mm\nbc_h~12.00mm\nbc_s~25.40mm\n"
    "substrate~#\nlamination~Soft touch\nDesc~@\n";

const launcher_button& album_button = launcher_buttons[0];
const launcher_button& impose_button = launcher_buttons[1];

class settings_windows : public modules_fixture {
protected:
    // The album window opened from the launcher, checked and closed.
    void in_album_window(const std::function<void(image_pdf&)>& use) {
        main_menu launcher;
        press_and_close(launcher.menu_member(album_button.index), album_button.module, [&](QWidget* opened) {
            auto* window = dynamic_cast<image_pdf*>(opened);
            ASSERT_NE(window, nullptr);
            use(*window);
        });
    }

    void in_impose_window(const std::function<void(single_copy&)>& use) {
        main_menu launcher;
        press_and_close(launcher.menu_member(impose_button.index), impose_button.module, [&](QWidget* opened) {
            auto* window = dynamic_cast<single_copy*>(opened);
            ASSERT_NE(window, nullptr);
            use(*window);
        });
    }

    // The album values read from a file, as the window shows them.
    static void expect_album_values_shown(const image_pdf& window, const QString& text) {
        EXPECT_EQ(window.co_name()->text(), text);
        EXPECT_EQ(window.dp_textf()->text(), text);
        EXPECT_EQ(window.desc()->text(), text);
        EXPECT_EQ(names_in_list(window.substrate_list()),
                  QStringList({QStringLiteral("Gl\u00E4nzend"), "Matt", QStringLiteral("S\u00E9mi-mat")}));
    }

    // "Save" on the DEFAULTS tab, enabled by a letter typed into the company name and taken back.
    static void save_album_defaults(image_pdf& window) {
        QTest::keyClicks(window.co_name(), "x");
        QTest::keyClick(window.co_name(), Qt::Key_Backspace);
        QTest::mouseClick(window.save_button(), Qt::LeftButton);
    }

    void expect_no_message() const {
        EXPECT_TRUE(answers.log->messages.isEmpty()) << answers.log->messages.join('\n').toStdString();
    }

    // The one message, naming a line of a UTF-8 file that is not UTF-8.
    void expect_only_named(int line, const QString& path) const {
        EXPECT_EQ(answers.log->messages,
                  QStringList({QStringLiteral("Line %1 of %2 is not UTF-8 like the rest of the file and was read as "
                                              "\"ANSI\" (Windows-1252) text: please check it.")
                                   .arg(line)
                                   .arg(QDir::toNativeSeparators(path))}));
    }
};

class ansi_settings : public settings_windows, public ::testing::WithParamInterface<ansi_line> {
protected:
    // The settings file as saved: the text meant in UTF-8, which a UTF-8 file held byte for byte.
    void expect_saved(const QString& name, const file_of_lines& file) const {
        const QByteArray saved = read_file(settings_file(name));
        EXPECT_EQ(saved, file.meant.toUtf8());
        if (GetParam().file == file_kind::utf8) EXPECT_EQ(saved, file.stored);
    }

    void expect_substrate_line_named_where_utf8_lines_outnumber_it(int line, const QString& path) const {
        if (GetParam().words_on_own_line) expect_only_named(line, path);
        else expect_no_message();
    }
};

TEST_P(ansi_settings, the_album_defaults_show_the_letters_meant_and_save_them_in_utf8) {
    const file_of_lines file = with_line(album_settings_form, GetParam());
    write_settings_file("zaduv_format.txt", file.stored);
    in_album_window([&](image_pdf& window) {
        expect_album_values_shown(window, meant_text(GetParam()));
        save_album_defaults(window);
    });
    expect_saved("zaduv_format.txt", file);
    expect_substrate_line_named_where_utf8_lines_outnumber_it(13, settings_file("zaduv_format.txt"));
}

TEST_P(ansi_settings, an_album_import_shows_the_letters_meant_and_saves_them_in_utf8) {
    const file_of_lines imported = with_line(album_export_form, GetParam());
    const QString path = album_import_chosen(imported.stored);
    in_album_window([&](image_pdf& window) {
        QTest::mouseClick(window.import_button(), Qt::LeftButton);
        expect_album_values_shown(window, meant_text(GetParam()));
        QTest::mouseClick(window.save_button(), Qt::LeftButton);
    });
    expect_saved("zaduv_format.txt", with_line(album_settings_form, GetParam()));
    EXPECT_EQ(read_file(path), imported.stored) << "the imported file is only read";
    expect_substrate_line_named_where_utf8_lines_outnumber_it(9, path);
}

TEST_P(ansi_settings, a_stored_description_loads_the_letters_meant_and_saves_them_in_utf8) {
    const char* plate_line = GetParam().words_on_own_line ? "#" : "@ #";
    const file_of_lines file = with_line(("@\n12\n" + QByteArray(plate_line) + "\n36\n").constData(), GetParam());
    write_settings_file("plate_desc.txt", file.stored);
    in_impose_window([&](single_copy& window) {
        QTest::mouseClick(window.control<QPushButton>("PushButton7"), Qt::LeftButton);  // "Load Desc."
        EXPECT_EQ(window.control<QLineEdit>("job_desc")->text(), meant_text(GetParam()));
        EXPECT_EQ(window.control<QLineEdit>("plate_desc")->text(), with_line(plate_line, GetParam()).meant);
        QTest::mouseClick(window.control<QPushButton>("PushButton6"), Qt::LeftButton);  // "Save Desc."
    });
    expect_saved("plate_desc.txt", file);
    expect_substrate_line_named_where_utf8_lines_outnumber_it(3, settings_file("plate_desc.txt"));
}

// "defaults.txt" is only read: the set keeps its name, and the file its bytes.
TEST_P(ansi_settings, a_sheet_set_is_offered_under_the_name_meant) {
    const file_of_lines file = with_line("@:kind:sheet\r\n@:sh_wd:320\r\n@:sh_ht:450\r\nPapier #:kind:sheet\r\n", GetParam());
    write_settings_file("defaults.txt", file.stored);
    in_impose_window([&](single_copy& window) {
        auto* sets = window.control<QComboBox>("set_names");
        ASSERT_EQ(sets->count(), 3);
        EXPECT_EQ(sets->itemText(1), meant_text(GetParam()));
        EXPECT_EQ(sets->itemText(2), with_line("Papier #", GetParam()).meant);
        sets->setCurrentIndex(1);
        EXPECT_EQ(window.control<QLineEdit>("sh_wd")->text(), "320.00");
    });
    EXPECT_EQ(read_file(settings_file("defaults.txt")), file.stored);
    expect_substrate_line_named_where_utf8_lines_outnumber_it(4, settings_file("defaults.txt"));
}

INSTANTIATE_TEST_SUITE_P(lines, ansi_settings, ::testing::ValuesIn(ansi_lines), named_by<&ansi_line::name>{});

// A file this program wrote in UTF-8, one of whose lines a byte damaged: every other line reads as
// written, and the damaged one as Windows-1252 would read what is left of it, named in a message
// so that the user checks it.
struct damaged_line {
    const char* name;
    QByteArray stored;
    std::u16string_view read;
};

const damaged_line damaged_lines[] = {
    {"a line cut inside a letter", "Drukarnia Gda\xC5", u"Drukarnia Gda\u00C5"},
    {"a line cut inside a three-byte sign", "Drukarnia \xE2\x80", u"Drukarnia \u00E2\u20AC"},
    {"a letter that lost its first byte", "Drukarnia Gda\x84sk", u"Drukarnia Gda\u201Esk"},
    {"a stray byte after a letter", "Drukarnia Gda\xC5\x84\x84sk", u"Drukarnia Gda\u0144\u201Esk"},
};

void PrintTo(const damaged_line& line, std::ostream* os) { *os << line.name; }

QStringList items_of(const QComboBox& popup) {
    QStringList items;
    for (int i = 0; i < popup.count(); ++i) items << popup.itemText(i);
    return items;
}

// A UTF-8 file with a damaged line in place of "@": as stored, and as read.
file_of_lines with_line_read(const char* form, const QByteArray& stored, const QString& read) {
    return {QByteArray(form).replace("@", stored), QString::fromUtf8(form).replace('@', read)};
}

file_of_lines with_damaged_line(const char* form, const damaged_line& line) {
    return with_line_read(form, line.stored, QString::fromUtf16(line.read.data(), line.read.size()));
}

// "zaduv_format.txt" in UTF-8, its letters beyond Latin-1 such as an "ANSI" reading would garble.
const char* const damaged_album_settings_form =
    "co_name~@\nlogo_file~\ndefault_file_front~\ndp_textf~Micha\xC5\x82 Nowak\ndp_sizef~14\ndefault_file_back~\n"
    "dp_textb~K\xC4\xB1rm\xC4\xB1z\xC4\xB1 Bask\xC4\xB1\ndp_sizeb~9.5\nbc_w~32.50mm\nbc_h~12.00mm\nbc_s~25.40mm\n"
    "Desc~Hawai\xCA\xBBi [order]\nsubstrate~Gl\xC3\xA4nzend^Matt^S\xC3\xA9mi-mat\nlamination~Soft touch\n";

const char* const damaged_album_export_form =
    "co_name~@\ndp_textf~Micha\xC5\x82 Nowak\ndp_sizef~14\ndp_textb~K\xC4\xB1rm\xC4\xB1z\xC4\xB1 Bask\xC4\xB1\n"
    "dp_sizeb~9.5\nbc_w~32.50mm\nbc_h~12.00mm\nbc_s~25.40mm\nsubstrate~Gl\xC3\xA4nzend^Matt^S\xC3\xA9mi-mat\n"
    "lamination~Soft touch\nDesc~Hawai\xCA\xBBi [order]\n";

const char* const damaged_description_form = "@\n12\nMicha\xC5\x82 Nowak \xE2\x80\x93 Kad\xC4\xB1k\xC3\xB6y\n36\n";

const char* const damaged_sheet_sets_form =
    "Micha\xC5\x82:kind:sheet\r\nMicha\xC5\x82:sh_wd:320\r\n@:kind:sheet\r\nK\xC4\xB1rm\xC4\xB1z\xC4\xB1:kind:sheet\r\n";

// The company name as read, and every other value of the damaged album files as written.
void expect_album_values_beside(const image_pdf& window, const QString& read) {
    EXPECT_EQ(window.co_name()->text(), read);
    EXPECT_EQ(window.dp_textf()->text(), QStringLiteral("Micha\u0142 Nowak"));
    EXPECT_EQ(window.dp_textb()->text(), QStringLiteral("K\u0131rm\u0131z\u0131 Bask\u0131"));
    EXPECT_EQ(window.desc()->text(), QStringLiteral("Hawai\u02BBi [order]"));
    EXPECT_EQ(names_in_list(window.substrate_list()),
              QStringList({QStringLiteral("Gl\u00E4nzend"), "Matt", QStringLiteral("S\u00E9mi-mat")}));
}

void expect_description_shown(single_copy& window, const QString& read) {
    EXPECT_EQ(window.control<QLineEdit>("job_desc")->text(), read);
    EXPECT_EQ(window.control<QLineEdit>("plate_desc")->text(), QStringLiteral("Micha\u0142 Nowak \u2013 Kad\u0131k\u00F6y"));
}

void expect_sheet_sets_offered(single_copy& window, const QString& read) {
    auto* sets = window.control<QComboBox>("set_names");
    EXPECT_EQ(items_of(*sets), QStringList({"Custom", QStringLiteral("Micha\u0142"), read, QStringLiteral("K\u0131rm\u0131z\u0131")}));
    sets->setCurrentIndex(1);
    EXPECT_EQ(window.control<QLineEdit>("sh_wd")->text(), "320.00");
}

void load_description(single_copy& window) { QTest::mouseClick(window.control<QPushButton>("PushButton7"), Qt::LeftButton); }
void save_description(single_copy& window) { QTest::mouseClick(window.control<QPushButton>("PushButton6"), Qt::LeftButton); }

class damaged_settings : public settings_windows, public ::testing::WithParamInterface<damaged_line> {
protected:
    QString read_text() const { return QString::fromUtf16(GetParam().read.data(), GetParam().read.size()); }
};

TEST_P(damaged_settings, the_album_defaults_keep_every_other_line_and_name_the_damaged_one) {
    const file_of_lines file = with_damaged_line(damaged_album_settings_form, GetParam());
    write_settings_file("zaduv_format.txt", file.stored);
    in_album_window([&](image_pdf& window) {
        expect_album_values_beside(window, read_text());
        save_album_defaults(window);
    });
    EXPECT_EQ(read_file(settings_file("zaduv_format.txt")), file.meant.toUtf8());
    expect_only_named(1, settings_file("zaduv_format.txt"));
}

TEST_P(damaged_settings, an_album_import_keeps_every_other_line_and_names_the_damaged_one) {
    const file_of_lines imported = with_damaged_line(damaged_album_export_form, GetParam());
    const QString path = album_import_chosen(imported.stored);
    in_album_window([&](image_pdf& window) {
        QTest::mouseClick(window.import_button(), Qt::LeftButton);
        expect_album_values_beside(window, read_text());
        QTest::mouseClick(window.save_button(), Qt::LeftButton);
    });
    EXPECT_EQ(read_file(settings_file("zaduv_format.txt")), with_damaged_line(damaged_album_settings_form, GetParam()).meant.toUtf8());
    EXPECT_EQ(read_file(path), imported.stored) << "the imported file is only read";
    expect_only_named(1, path);
}

TEST_P(damaged_settings, a_stored_description_keeps_every_other_line_and_names_the_damaged_one) {
    const file_of_lines file = with_damaged_line(damaged_description_form, GetParam());
    write_settings_file("plate_desc.txt", file.stored);
    in_impose_window([&](single_copy& window) {
        load_description(window);
        expect_description_shown(window, read_text());
        save_description(window);
    });
    EXPECT_EQ(read_file(settings_file("plate_desc.txt")), file.meant.toUtf8());
    expect_only_named(1, settings_file("plate_desc.txt"));
}

TEST_P(damaged_settings, the_sheet_sets_keep_every_other_line_and_name_the_damaged_one) {
    const file_of_lines file = with_damaged_line(damaged_sheet_sets_form, GetParam());
    write_settings_file("defaults.txt", file.stored);
    in_impose_window([&](single_copy& window) { expect_sheet_sets_offered(window, read_text()); });
    EXPECT_EQ(read_file(settings_file("defaults.txt")), file.stored);
    expect_only_named(3, settings_file("defaults.txt"));
}

INSTANTIATE_TEST_SUITE_P(lines, damaged_settings, ::testing::ValuesIn(damaged_lines), named_by<&damaged_line::name>{});

// Every line of the real lines beyond ASCII, damaged by one byte in each way a file meets it, in
// this program's own UTF-8 file: the damaged line is read and named every time, and every other
// line is read and saved as written; no file is refused. A byte that stands for no letter reads
// as the replacement character, shown and saved as any other letter (below).
struct damage_way {
    const char* name;
    QByteArray (*damaged)(QByteArray line);
    int left_holding_no_letter;  // lines of the table left with a byte that stands for no letter
};

void PrintTo(const damage_way& way, std::ostream* os) { *os << way.name; }

// Where the first and the last letter beyond ASCII of a UTF-8 line begin.
qsizetype first_lead_byte(const QByteArray& line) {
    return std::find_if(line.begin(), line.end(), [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; }) -
           line.begin();
}

qsizetype last_lead_byte(const QByteArray& line) {
    qsizetype at = line.size() - 1;
    while (static_cast<unsigned char>(line[at]) < 0xC0) --at;
    return at;
}

QByteArray first_lead_byte_lost(QByteArray line) { return line.remove(first_lead_byte(line), 1); }

// A lead byte with its second bit cleared: a continuation byte, with which no letter begins.
QByteArray last_lead_byte_changed(QByteArray line) {
    const qsizetype at = last_lead_byte(line);
    line[at] = static_cast<char>(line[at] & ~0x40);
    return line;
}

QByteArray cut_inside_last_letter(QByteArray line) { return line.left(last_lead_byte(line) + 1); }

const damage_way damage_ways[] = {
    {"a_lead_byte_lost", first_lead_byte_lost, 11},
    {"a_lead_byte_changed", last_lead_byte_changed, 15},
    {"cut_inside_a_letter", cut_inside_last_letter, 0},  // what is left is a lead byte, which stands for a letter
};

class damaged_real_lines : public settings_windows, public ::testing::WithParamInterface<damage_way> {
protected:
    // Each real line beyond ASCII, damaged, in place of "@" of a form; `check` runs with the
    // messages of the line before cleared and gives the value the window shows for it, which is
    // never empty: no damaged line is skipped.
    void for_each_damaged_line(const std::function<QString(const QByteArray&)>& check) {
        int damaged = 0, with_replacement_character = 0;
        for (const real_line& line : real_lines) {
            const QByteArray utf8 = QString::fromUtf16(line.meant.data(), line.meant.size()).toUtf8();
            if (first_lead_byte(utf8) == utf8.size()) continue;
            const QByteArray bytes = GetParam().damaged(utf8);
            SCOPED_TRACE(bytes.toHex(' ').toStdString());
            answers.log->messages.clear();
            const QString shown = check(bytes);
            EXPECT_FALSE(shown.isEmpty());
            ++damaged;
            with_replacement_character += shown.contains(QChar::ReplacementCharacter);
        }
        EXPECT_GE(damaged, 90);
        EXPECT_EQ(with_replacement_character, GetParam().left_holding_no_letter);
    }
};

TEST_P(damaged_real_lines, the_album_defaults_name_each_and_keep_every_other_line) {
    for_each_damaged_line([&](const QByteArray& line) {
        write_settings_file("zaduv_format.txt", QByteArray(damaged_album_settings_form).replace("@", line));
        QString shown;
        in_album_window([&](image_pdf& window) {
            shown = window.co_name()->text();
            expect_album_values_beside(window, shown);
            save_album_defaults(window);
        });
        EXPECT_EQ(read_file(settings_file("zaduv_format.txt")), with_line_read(damaged_album_settings_form, {}, shown).meant.toUtf8());
        expect_only_named(1, settings_file("zaduv_format.txt"));
        return shown;
    });
}

TEST_P(damaged_real_lines, an_album_import_names_each_and_keeps_every_other_line) {
    in_album_window([&](image_pdf& window) {
        for_each_damaged_line([&](const QByteArray& line) {
            const QString path = album_import_chosen(QByteArray(damaged_album_export_form).replace("@", line));
            QTest::mouseClick(window.import_button(), Qt::LeftButton);
            const QString shown = window.co_name()->text();
            expect_album_values_beside(window, shown);
            QTest::mouseClick(window.save_button(), Qt::LeftButton);
            EXPECT_EQ(read_file(settings_file("zaduv_format.txt")),
                      with_line_read(damaged_album_settings_form, {}, shown).meant.toUtf8());
            expect_only_named(1, path);
            return shown;
        });
    });
}

TEST_P(damaged_real_lines, a_stored_description_names_each_and_keeps_every_other_line) {
    in_impose_window([&](single_copy& window) {
        for_each_damaged_line([&](const QByteArray& line) {
            window.control<QLineEdit>("job_desc")->clear();
            write_settings_file("plate_desc.txt", QByteArray(damaged_description_form).replace("@", line));
            load_description(window);
            const QString shown = window.control<QLineEdit>("job_desc")->text();
            expect_description_shown(window, shown);
            save_description(window);
            EXPECT_EQ(read_file(settings_file("plate_desc.txt")), with_line_read(damaged_description_form, {}, shown).meant.toUtf8());
            expect_only_named(1, settings_file("plate_desc.txt"));
            return shown;
        });
    });
}

TEST_P(damaged_real_lines, the_sheet_sets_name_each_and_keep_every_other_line) {
    for_each_damaged_line([&](const QByteArray& line) {
        write_settings_file("defaults.txt", QByteArray(damaged_sheet_sets_form).replace("@", line));
        QString offered;
        in_impose_window([&](single_copy& window) {
            offered = window.control<QComboBox>("set_names")->itemText(2);
            expect_sheet_sets_offered(window, offered);
        });
        expect_only_named(3, settings_file("defaults.txt"));
        return offered;
    });
}

INSTANTIATE_TEST_SUITE_P(ways, damaged_real_lines, ::testing::ValuesIn(damage_ways), named_by<&damage_way::name>{});

// Letters whose second byte Windows-1252 leaves unassigned, each having lost its first byte: the
// file is read, every other value as written, and the line with the replacement character in the
// place of that byte, named for checking. Saved so, it reads back as shown, and is named no more.
TEST_F(settings_windows, a_lost_lead_byte_that_leaves_no_letter_reads_as_a_replacement_character_and_is_named) {
    const damaged_line remains[] = {
        {"c caron", "Tla\x8Diare\xC5\x88", u"Tla\uFFFDiare\u0148"},
        {"d caron", "Ma\x8F" "a\xC5\x99ka", u"Ma\uFFFDa\u0159ka"},
        {"L stroke", "\x81\xC3\xB3" "d\xC5\xBA", u"\uFFFD\u00F3d\u017A"},
        {"D stroke", "\x90" "akovo", u"\uFFFDakovo"},
        {"s circumflex", "Studio \x9D" "an", u"Studio \uFFFDan"},
        // The rest of such a line is read by the rule for a line that is not UTF-8, and named.
        {"Cyrillic es", "\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE\x81\xD1\x82\xD1\x83\xD0\xB4\xD0\xB8\xD1\x8F",
         u"\u00D0\u00A4\u00D0\u00BE\u00D1\u201A\u00D0\u00BE\uFFFD\u00D1\u201A\u00D1\u0192\u00D0\u00B4\u00D0\u00B8\u044F"},
        {"Greek rho", "\xCE\xA6\xCF\x89\xCF\x84\xCE\xBF\x81",
         u"\u00CE\u00A6\u00CF\u2030\u00CF\u201E\u00CE\u00BF\uFFFD"},
    };
    for (const damaged_line& line : remains) {
        SCOPED_TRACE(line.stored.toHex(' ').toStdString());
        const QString read = QString::fromUtf16(line.read.data(), line.read.size());
        const file_of_lines album = with_damaged_line(damaged_album_settings_form, line);
        const file_of_lines description = with_damaged_line(damaged_description_form, line);
        write_settings_file("zaduv_format.txt", album.stored);
        write_settings_file("plate_desc.txt", description.stored);
        for (const bool saved : {false, true}) {
            answers.log->messages.clear();
            in_album_window([&](image_pdf& window) {
                expect_album_values_beside(window, read);
                save_album_defaults(window);
            });
            EXPECT_EQ(read_file(settings_file("zaduv_format.txt")), album.meant.toUtf8());
            if (saved) expect_no_message();
            else expect_only_named(1, settings_file("zaduv_format.txt"));

            answers.log->messages.clear();
            in_impose_window([&](single_copy& window) {
                load_description(window);
                expect_description_shown(window, read);
                save_description(window);
            });
            EXPECT_EQ(read_file(settings_file("plate_desc.txt")), description.meant.toUtf8());
            if (saved) expect_no_message();
            else expect_only_named(1, settings_file("plate_desc.txt"));
        }
    }
}

// Files of Western shops that an "ANSI" editor or an older installation of this program wrote in
// Windows-1252 throughout, a language's lines in each: every line is shown and saved as written,
// and none is named for checking.
void PrintTo(const western_language& language, std::ostream* os) { *os << language.name; }

class western_settings : public settings_windows, public ::testing::WithParamInterface<western_language> {
protected:
    static QStringList lines() {
        QStringList texts;
        for (const std::u16string_view line : GetParam().lines) texts << QString::fromUtf16(line.data(), line.size());
        return texts;
    }

    // "zaduv_format.txt" or the export file with the lines as its values, its lists and, one a
    // template, the rest.
    static QString album_text(const QStringList& lines, defaults_form form) {
        const QString values = form == defaults_form::settings_file
                                   ? QStringLiteral("co_name~%1\nlogo_file~\ndefault_file_front~\ndp_textf~%2\ndp_sizef~14\n"
                                                    "default_file_back~\ndp_textb~%3\ndp_sizeb~9.5\nbc_w~32.50mm\n"
                                                    "bc_h~12.00mm\nbc_s~25.40mm\nDesc~%4\nsubstrate~%5^%6\nlamination~%7\n")
                                   : QStringLiteral("co_name~%1\ndp_textf~%2\ndp_sizef~14\ndp_textb~%3\ndp_sizeb~9.5\n"
                                                    "bc_w~32.50mm\nbc_h~12.00mm\nbc_s~25.40mm\nsubstrate~%5^%6\n"
                                                    "lamination~%7\nDesc~%4\n");
        QString text = values.arg(lines[0], lines[1], lines[2], lines[3], lines[4], lines[5], lines[6]);
        for (const QString& name : lines.mid(7)) text += name + "*type_format\n";
        return text;
    }

    static void expect_album_lines_shown(const image_pdf& window, const QStringList& lines) {
        EXPECT_EQ(window.co_name()->text(), lines[0]);
        EXPECT_EQ(window.dp_textf()->text(), lines[1]);
        EXPECT_EQ(window.dp_textb()->text(), lines[2]);
        EXPECT_EQ(window.desc()->text(), lines[3]);
        EXPECT_EQ(names_in_list(window.substrate_list()), lines.mid(4, 2));
        EXPECT_EQ(names_in_list(window.lamination_list()), lines.mid(6, 1));
        EXPECT_EQ(items_of(*window.set_names()), QStringList("Zaduv Format") + lines.mid(7));
    }
};

TEST_P(western_settings, the_album_defaults_show_every_line_as_written_and_save_it) {
    const QStringList shop = lines();
    write_settings_file("zaduv_format.txt", *windows_1252_bytes(album_text(shop, defaults_form::settings_file)));
    in_album_window([&](image_pdf& window) {
        expect_album_lines_shown(window, shop);
        save_album_defaults(window);
    });
    EXPECT_EQ(read_file(settings_file("zaduv_format.txt")), album_text(shop, defaults_form::settings_file).toUtf8());
    expect_no_message();
}

TEST_P(western_settings, an_album_import_shows_every_line_as_written_and_saves_it) {
    const QStringList shop = lines();
    album_import_chosen(*windows_1252_bytes(album_text(shop, defaults_form::export_file)));
    in_album_window([&](image_pdf& window) {
        QTest::mouseClick(window.import_button(), Qt::LeftButton);
        expect_album_lines_shown(window, shop);
        QTest::mouseClick(window.save_button(), Qt::LeftButton);
    });
    EXPECT_EQ(read_file(settings_file("zaduv_format.txt")), album_text(shop, defaults_form::settings_file).toUtf8());
    expect_no_message();
}

// A stored description holds two lines of text: each line of the language is loaded and saved
// beside the next.
TEST_P(western_settings, stored_descriptions_load_every_line_as_written_and_save_it) {
    const QStringList shop = lines();
    in_impose_window([&](single_copy& window) {
        for (qsizetype i = 0; i < shop.size(); i += 2) {
            const QString job = shop[i], plate = shop[(i + 1) % shop.size()];
            const QString text = job + "\n12\n" + plate + "\n36\n";
            write_settings_file("plate_desc.txt", *windows_1252_bytes(text));
            load_description(window);
            EXPECT_EQ(window.control<QLineEdit>("job_desc")->text(), job);
            EXPECT_EQ(window.control<QLineEdit>("plate_desc")->text(), plate);
            save_description(window);
            EXPECT_EQ(read_file(settings_file("plate_desc.txt")), text.toUtf8());
        }
    });
    expect_no_message();
}

TEST_P(western_settings, sheet_sets_are_offered_under_every_name_as_written) {
    const QStringList shop = lines();
    QString text;
    for (const QString& name : shop) text += name + ":kind:sheet\r\n" + name + ":sh_wd:320\r\n";
    const QByteArray stored = *windows_1252_bytes(text);
    write_settings_file("defaults.txt", stored);
    in_impose_window([&](single_copy& window) {
        EXPECT_EQ(items_of(*window.control<QComboBox>("set_names")), QStringList("Custom") + shop);
    });
    EXPECT_EQ(read_file(settings_file("defaults.txt")), stored);
    expect_no_message();
}

INSTANTIATE_TEST_SUITE_P(languages, western_settings, ::testing::ValuesIn(western_languages),
                         named_by<&western_language::name>{});

TEST(western_lines, are_at_least_two_hundred_lines_of_windows_1252) {
    qsizetype count = 0;
    for (const western_language& language : western_languages)
        for (const std::u16string_view line : language.lines) {
            EXPECT_TRUE(windows_1252_bytes(QString::fromUtf16(line.data(), line.size())));
            ++count;
        }
    EXPECT_GE(count, 200);
}

// The letters of the Slovak and Polish names below as Windows-1250 ("ANSI" of Central Europe)
// codes them; three of them stand where Windows-1252 leaves bytes unassigned.
QByteArray windows_1250(const QString& text) {
    static const std::pair<char16_t, char> letters[] = {
        {u'\u0164', '\x8D'}, {u'\u0165', '\x9D'}, {u'\u0179', '\x8F'}, {u'\u017E', '\x9E'},
        {u'\u00FD', '\xFD'}, {u'\u010D', '\xE8'}, {u'\u00F3', '\xF3'}, {u'\u0142', '\xB3'}};
    QByteArray bytes;
    for (const QChar c : text) {
        const auto* letter = std::find_if(std::begin(letters), std::end(letters),
                                          [c](const auto& pair) { return pair.first == c.unicode(); });
        bytes += letter == std::end(letters) ? char(c.unicode()) : letter->second;
    }
    return bytes;
}

QByteArray utf32_with_mark(const QString& text) { return encoded_utf32(text, utf32_form::little_endian_with_mark); }
QByteArray utf32_big_endian(const QString& text) { return encoded_utf32(text, utf32_form::big_endian); }
QByteArray utf16_without_mark(const QString& text) { return encoded(text, file_encoding::utf16le); }

struct foreign_encoding {
    const char* name;
    QByteArray (*encode)(const QString&);
    std::u16string_view line;  // put in place of each "@"
};

const foreign_encoding foreign_encodings[] = {
    {"UTF-32 with its mark", utf32_with_mark, u"M\u00FCller & S\u00F6hne"},
    {"UTF-32 big endian without its mark", utf32_big_endian, u"M\u00FCller & S\u00F6hne"},
    {"UTF-16 without its mark in Cyrillic", utf16_without_mark,
     u"\u0422\u0438\u043F\u043E\u0433\u0440\u0430\u0444\u0438\u044F \u00AB\u0412\u0435\u0433\u0430\u00BB "
     u"\u0421\u0430\u043D\u043A\u0442-\u041F\u0435\u0442\u0435\u0440\u0431\u0443\u0440\u0433"},
    {"Windows-1250", windows_1250, u"\u0164a\u017Ek\u00FD tla\u010D, by\u0165 \u0179r\u00F3d\u0142o"},
};

void PrintTo(const foreign_encoding& encoding, std::ostream* os) { *os << encoding.name; }

const QString foreign_text_reason =
    QStringLiteral("it is text in an encoding this program cannot read; open it in a text editor and save it as UTF-8");

class foreign_settings : public settings_windows, public ::testing::WithParamInterface<foreign_encoding> {
protected:
    QByteArray stored(const char* form) const {
        const foreign_encoding& encoding = GetParam();
        return encoding.encode(QString::fromLatin1(form).replace('@', QString::fromUtf16(encoding.line.data(), encoding.line.size())));
    }

    // The messages shown, in order, the first ending in the reason.
    void expect_refusal(const QStringList& beginnings) const {
        const QStringList& messages = answers.log->messages;
        ASSERT_EQ(messages.size(), beginnings.size()) << messages.join('\n').toStdString();
        for (qsizetype i = 0; i < messages.size(); ++i)
            EXPECT_TRUE(messages[i].startsWith(beginnings[i])) << messages[i].toStdString();
        EXPECT_TRUE(messages[0].endsWith(": " + foreign_text_reason)) << messages[0].toStdString();
    }
};

TEST_P(foreign_settings, the_album_defaults_are_named_as_text_and_never_saved_over) {
    const QByteArray bytes = stored("co_name~@\ndp_textf~@\n");
    write_settings_file("zaduv_format.txt", bytes);
    in_album_window([&](image_pdf& window) {
        EXPECT_EQ(window.co_name()->text(), "");
        QTest::keyClicks(window.co_name(), "Other");
        QTest::mouseClick(window.save_button(), Qt::LeftButton);
    });
    expect_refusal({"Unable to read the album defaults ", "Unable to save the album defaults "});
    EXPECT_EQ(read_file(settings_file("zaduv_format.txt")), bytes);
}

TEST_P(foreign_settings, an_album_import_is_named_as_text_and_changes_nothing) {
    const QByteArray bytes = stored("co_name~@\ndp_textf~@\n");
    const QString path = album_import_chosen(bytes);
    in_album_window([&](image_pdf& window) {
        window.co_name()->setText("Kept");
        QTest::mouseClick(window.import_button(), Qt::LeftButton);
        EXPECT_EQ(window.co_name()->text(), "Kept");
    });
    expect_refusal({"Unable to import "});
    EXPECT_EQ(read_file(path), bytes);
}

TEST_P(foreign_settings, a_stored_description_is_named_as_text_and_never_saved_over) {
    const QByteArray bytes = stored("@\n12\n@\n36\n");
    write_settings_file("plate_desc.txt", bytes);
    in_impose_window([&](single_copy& window) {
        auto* job_desc = window.control<QLineEdit>("job_desc");
        const QString shown = job_desc->text();
        QTest::mouseClick(window.control<QPushButton>("PushButton7"), Qt::LeftButton);  // "Load Desc."
        EXPECT_EQ(job_desc->text(), shown);
        QTest::mouseClick(window.control<QPushButton>("PushButton6"), Qt::LeftButton);  // "Save Desc."
    });
    expect_refusal({"Unable to read the stored description ",
                    QDir::toNativeSeparators(settings_file("plate_desc.txt")) + " could not be read, so it is left"});
    EXPECT_EQ(read_file(settings_file("plate_desc.txt")), bytes);
}

TEST_P(foreign_settings, the_sheet_sets_are_named_as_text) {
    const QByteArray bytes = stored("@:kind:sheet\r\n@:sh_wd:320\r\n@:sh_ht:450\r\n");
    write_settings_file("defaults.txt", bytes);
    in_impose_window([&](single_copy& window) { EXPECT_EQ(window.control<QComboBox>("set_names")->count(), 1); });
    expect_refusal({"Unable to open defaults folder\n" + QDir::toNativeSeparators(settings_file("defaults.txt"))});
    EXPECT_EQ(read_file(settings_file("defaults.txt")), bytes);
}

INSTANTIATE_TEST_SUITE_P(encodings, foreign_settings, ::testing::ValuesIn(foreign_encodings),
                         named_by<&foreign_encoding::name>{});

}  // namespace
