/*
 * Checks the text that stores the album defaults in its two forms, settings file and export: what
 * defaults_text writes, what read_defaults_text takes back, and what with_template_blocks keeps
 * when the templates alone change. Sizes are written with the unit passed in and read into
 * Module1::pref_unit, a shared setting the fixture puts back to mm before each of its tests. The
 * reader reports lines and sizes it could not use beside the values it found, so damaged text is
 * checked through those fields.
 */
#include <gtest/gtest.h>

#include "common/comma_locale.h"
#include "shared/module1.h"
#include "zaduv/model/zaduv_defaults_file.h"

namespace {

// Joins the lines inside one template block, while a line feed ends each item of the file; the two
// must not be swapped in the expected texts.
const QString cr(QChar(13));

class defaults_file : public ::testing::Test {
protected:
    // Some tests switch the unit to cm or in and leave it so; this reset keeps them from changing
    // the sizes the next fixture test reads.
    void SetUp() override { Module1::pref_unit = "mm"; }
};

// The sizes carry no unit here, since the writer adds it. The logo, the back page and the
// lamination stay unset to show how empty items are written, and the run of "^" in dp_textf has to
// survive storing and reading.
zaduv_defaults sample() {
    zaduv_defaults d;
    d.co_name = "Studio Nord";
    d.default_file_front = "/photos/front.jpg";
    d.dp_textf = "Front^^^^^^^^";
    d.dp_sizef = "12";
    d.dp_textb = "Back";
    d.dp_sizeb = "10";
    d.bc_w = "30.00";
    d.bc_h = "10.00";
    d.bc_s = "";
    d.desc = "[album]^^[page]";
    d.substrate = {"Gloss", "Matt"};
    return d;
}

TEST_F(defaults_file, settings_file_is_written_item_by_item) {
    const QString text = defaults_text(sample(), {"W*type_format" + cr + "W*sh_wd*210mm"}, "mm",
                                       defaults_form::settings_file);
    // The unit follows the three bc_ sizes even when the size is empty, so bc_s gives "mm" alone;
    // dp_sizef and dp_sizeb get none. The template keeps its inner carriage return and takes one
    // line feed at its end.
    EXPECT_EQ(text,
              "co_name~Studio Nord\n"
              "logo_file~\n"
              "default_file_front~/photos/front.jpg\n"
              "dp_textf~Front^^^^^^^^\n"
              "dp_sizef~12\n"
              "default_file_back~\n"
              "dp_textb~Back\n"
              "dp_sizeb~10\n"
              "bc_w~30.00mm\n"
              "bc_h~10.00mm\n"
              "bc_s~mm\n"
              "Desc~[album]^^[page]\n"
              "substrate~Gloss^Matt\n"
              "lamination~\n"
              "W*type_format\rW*sh_wd*210mm\n");
}

TEST_F(defaults_file, export_has_no_file_lines_and_the_description_after_the_lists) {
    const QString text = defaults_text(sample(), {}, "in", defaults_form::export_file);
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    // The settings form has 14 lines before its templates; without the logo and the two default
    // pages 11 remain. An empty list still writes its key, so SkipEmptyParts drops nothing but the
    // piece after the last line feed.
    ASSERT_EQ(lines.size(), 11);
    // The current unit is mm, yet 30.00 is written with "in" unchanged: writing labels the number
    // with the given unit and converts nothing.
    EXPECT_EQ(lines[5], "bc_w~30.00in");
    EXPECT_EQ(lines[8], "substrate~Gloss^Matt");
    EXPECT_EQ(lines.back(), "Desc~[album]^^[page]");
}

TEST_F(defaults_file, both_forms_give_back_what_they_store) {
    const QStringList blocks = {"Wedding*type_format" + cr + "Wedding*sh_wd*210mm", "Party*type_format"};
    for (defaults_form form : {defaults_form::settings_file, defaults_form::export_file}) {
        // The same form has to be passed to both calls, because the forms differ in the keys they
        // carry.
        const defaults_read read = read_defaults_text(defaults_text(sample(), blocks, "mm", form), form);
        EXPECT_EQ(read.co_name, "Studio Nord");
        EXPECT_EQ(read.dp_textf, "Front^^^^^^^^");
        EXPECT_EQ(read.dp_sizef, "12");
        EXPECT_EQ(read.dp_textb, "Back");
        EXPECT_EQ(read.dp_sizeb, "10");
        EXPECT_EQ(read.bc_w, "30.00");
        // Stored as "mm" alone; a unit without a number reads back as an empty size, not as the
        // text "mm".
        EXPECT_EQ(read.bc_s, "");
        EXPECT_EQ(read.desc, "[album]^^[page]");
        EXPECT_EQ(read.substrate, QStringList({"Gloss", "Matt"}));
        EXPECT_EQ(read.lamination, QStringList());
        EXPECT_EQ(read.template_names, QStringList({"Wedding", "Party"}));
        // The carriage returns inside a block are line ends to the reader too, so a block comes
        // back whole because its lines are gathered again by template name.
        EXPECT_EQ(read.template_blocks, blocks);
        EXPECT_TRUE(is_defaults_file(read));
    }
    // Only the settings file carries the default pages.
    EXPECT_EQ(read_defaults_text(defaults_text(sample(), {}, "mm", defaults_form::settings_file),
                                 defaults_form::settings_file).default_file_front,
              "/photos/front.jpg");
}

TEST_F(defaults_file, a_comma_decimal_locale_changes_nothing) {
    const comma_decimal_locale german;
    // Without the comma locale in force the rest would pass without proving anything, so the test
    // stops here.
    ASSERT_TRUE(german.ready());
    // The text is written in mm but read in cm, so 30.00mm has to come back as 3.00 with a point,
    // which covers both parsing and formatting under the comma locale.
    Module1::pref_unit = "cm";
    const QString text = defaults_text(sample(), {}, "mm", defaults_form::settings_file);
    EXPECT_TRUE(text.contains("bc_w~30.00mm\n"));
    const defaults_read read = read_defaults_text(text, defaults_form::settings_file);
    EXPECT_EQ(read.bc_w, "3.00");
    EXPECT_EQ(read.bc_h, "1.00");
}

TEST_F(defaults_file, sizes_are_read_into_the_current_unit) {
    Module1::pref_unit = "in";
    // 30 / 25.4 = 1.181, shown as 1.18. A bare unit and an empty value both give a size that is
    // set but empty.
    const defaults_read read = read_defaults_text("bc_w~30.00mm\nbc_h~mm\nbc_s~\n", defaults_form::settings_file);
    EXPECT_EQ(read.bc_w, "1.18");
    EXPECT_EQ(read.bc_h, "");
    EXPECT_EQ(read.bc_s, "");
}

// One input text with what it should set. An empty string expects a field that is set to empty
// text, which differs from nullptr; templates counts the blocks and the names alike.
struct key_case {
    const char* name;
    const char* text;
    defaults_form form;
    const char* co_name;    // nullptr: not set
    const char* dp_textf;
    const char* front_file;
    int templates;
};

TEST_F(defaults_file, key_lines) {
    const auto settings = defaults_form::settings_file;
    const auto exported = defaults_form::export_file;
    // A later line replaces an earlier one of the same key, but dp_text and dp_textf do not follow
    // that rule: dp_textf~New stands whether dp_text~Old comes before or after it. The older
    // default_file sets no front page, and it becomes no template either.
    const key_case cases[] = {
        {"keys ignore case", "CO_NAME~A\n", settings, "A", nullptr, nullptr, 0},
        {"value runs to the line's end, tildes and all", "co_name~A~B\n", exported, "A~B", nullptr, nullptr, 0},
        {"later line last", "co_name~A\nco_name~B\n", settings, "B", nullptr, nullptr, 0},
        {"line without a tilde sets the empty value", "co_name\n", settings, "", nullptr, nullptr, 0},
        {"older keys taken by the settings file", "dp_text~T\ndp_text_size~9\ndefault_file~x\n", settings,
         nullptr, "T", nullptr, 0},
        {"older keys taken by the import", "dp_text~T\n", exported, nullptr, "T", nullptr, 0},
        {"the current key wins over a later older one", "dp_textf~New\ndp_text~Old\n", settings, nullptr, "New",
         nullptr, 0},
        {"the current key wins over an earlier older one", "dp_text~Old\ndp_textf~New\n", exported, nullptr, "New",
         nullptr, 0},
        {"logo line changes nothing", "logo_file~/a/logo.png\n", settings, nullptr, nullptr, nullptr, 0},
        {"empty front page keeps the old one", "default_file_front~\n", settings, nullptr, nullptr, nullptr, 0},
        {"front page read", "default_file_front~/f.jpg\n", settings, nullptr, nullptr, "/f.jpg", 0},
        {"import never takes the default pages", "default_file_front~/f.jpg\n", exported, nullptr, nullptr,
         nullptr, 0},
        {"unknown key is a template", "foo~bar\n", settings, nullptr, nullptr, nullptr, 1},
        {"line ends of any kind", "co_name~A\r\ndp_textf~B\rX*type_format\n", settings, "A", "B", nullptr, 1},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.name);
        const defaults_read read = read_defaults_text(c.text, c.form);
        auto expect = [](const std::optional<QString>& got, const char* want) {
            // The failure message reads the optional only when the expectation fails, which is
            // when it holds a value, so an empty one is not dereferenced.
            if (want) EXPECT_EQ(got, QString(want));
            else EXPECT_FALSE(got) << got->toStdString();
        };
        expect(read.co_name, c.co_name);
        expect(read.dp_textf, c.dp_textf);
        expect(read.default_file_front, c.front_file);
        // Names and blocks run in parallel, one name for each block, so both counts are checked.
        EXPECT_EQ(read.template_blocks.size(), c.templates);
        EXPECT_EQ(read.template_names.size(), c.templates);
    }
}

TEST_F(defaults_file, list_values) {
    struct list_case { const char* value; QStringList names; };
    const list_case cases[] = {
        {"Gloss^Matt", {"Gloss", "Matt"}},
        {" Gloss ^ Matt", {"Gloss", "Matt"}},  // blanks around a name removed
        {"A^^B", {"A"}},                        // an empty piece ends the list
        {"^A", {}},
        {"", {}},
    };
    for (const list_case& c : cases) {
        // The text has no line end, so this also shows that a last line without one is read.
        const defaults_read read = read_defaults_text(QString("lamination~") + c.value, defaults_form::settings_file);
        EXPECT_EQ(read.lamination, c.names) << c.value;
    }
}

TEST_F(defaults_file, template_lines_are_grouped_by_name) {
    // Names match whatever their letter case, so wedding*sh_ht joins the block opened by Wedding.
    // Once Party has begun, another Wedding line opens a third template and is not added to the
    // first.
    const defaults_read read = read_defaults_text(
        "Wedding*type_format\nWedding*sh_wd*210mm\nwedding*sh_ht*297mm\nco_name~A\nWedding*rows*2\n"
        "Party*type_format\nWedding*type_format\n",
        defaults_form::settings_file);
    // A key line among template lines neither ends nor renames the template.
    EXPECT_EQ(read.template_names, QStringList({"Wedding", "Party", "Wedding"}));
    // Each line keeps its own spelling of the name, and the line feeds between them become
    // carriage returns.
    EXPECT_EQ(read.template_blocks[0],
              "Wedding*type_format" + cr + "Wedding*sh_wd*210mm" + cr + "wedding*sh_ht*297mm" + cr + "Wedding*rows*2");
    EXPECT_EQ(read.template_blocks[1], "Party*type_format");
}

TEST_F(defaults_file, a_template_named_like_a_list_entry_stays_a_template) {
    const defaults_read read =
        read_defaults_text("lamination~Matt\nMatt*type_format\nMatt*rows*2\n", defaults_form::settings_file);
    // The entry and the template share a name but are kept apart: "~" after a known key makes a
    // list, "*" makes a template line.
    EXPECT_EQ(read.lamination, QStringList({"Matt"}));
    EXPECT_EQ(read.template_names, QStringList({"Matt"}));
}

TEST_F(defaults_file, colons_of_old_settings_files) {
    const defaults_read settings = read_defaults_text("Old:type_format\nX*a:b\n", defaults_form::settings_file);
    // Only the settings form turns the colon of Old:type_format into a star. X*a:b already has its
    // star, so the colon in its value stays.
    EXPECT_EQ(settings.template_blocks, QStringList({"Old*type_format", "X*a:b"}));
    const defaults_read exported = read_defaults_text("Old:type_format\n", defaults_form::export_file);
    EXPECT_EQ(exported.template_blocks, QStringList({"Old:type_format"}));
}

// A line that lost its "~" (or its "*") is skipped and named by its number, without ending the
// template it stands in; so is a size no field takes. Blank lines are passed over.
TEST_F(defaults_file, damaged_lines_are_skipped_and_numbered) {
    // The text is a QString because one case holds a NUL, which would end a plain C string early.
    struct Case {
        const char* why;
        QString text;
        QList<int> skipped;
        QStringList blocks;
    };
    const Case cases[] = {
        {"a key line without its tilde", "co_name~A\nbc_w30mm\n", {2}, {}},
        {"a template line without its stars",
         "W*type_format\nW sh_wd 210mm\nW*sh_ht*297mm\n", {2}, {"W*type_format" + cr + "W*sh_ht*297mm"}},
        {"a NUL in a size", "bc_s~30.00m" + QString(QChar(0)) + "m\n", {1}, {}},
        {"sound sizes", "bc_w~30.00mm\nbc_h~mm\nbc_s~\ndp_sizef~12\ndp_sizeb~\n", {}, {}},
        {"blank lines", "co_name~A\n\n  \nW*type_format\n", {}, {"W*type_format"}},
        {"an unknown key is a template still", "foo~bar\n", {}, {"foo~bar"}},
    };
    for (const Case& c : cases) {
        const defaults_read read = read_defaults_text(c.text, defaults_form::settings_file);
        EXPECT_EQ(read.skipped_lines, c.skipped) << c.why;
        EXPECT_EQ(read.template_blocks, c.blocks) << c.why;
        EXPECT_EQ(read.template_names.size(), read.template_blocks.size()) << c.why;
    }
    const defaults_read read = read_defaults_text("bc_w~1e308mm\n", defaults_form::settings_file);
    // The size is refused outright; it neither reads as empty text nor as a huge number.
    EXPECT_FALSE(read.bc_w.has_value());
}

// A file is read when one of its lines gave a value or a template line; lines read past, keys
// that lost their "~", refused sizes and damaged lines give none, and a save would keep nothing.
TEST_F(defaults_file, a_file_is_read_only_when_a_line_gave_a_value) {
    // An empty or blank text has no line that failed, so its flag is false. A bare co_name does
    // not count as a value here although it sets the field to empty text, while co_name~ does
    // count.
    struct Case {
        const char* why;
        QString text;
        bool no_line_readable;
    };
    const Case cases[] = {
        {"separators lost, logo and default-page keys left", "co_nameA\nlogo_file\ndefault_file_front\ndefault_file_back\n", true},
        {"lines read past alone", "logo_file~/a/logo.png\ndefault_file~x\ndefault_file_front~\n", true},
        {"keys that lost their tilde", "co_name\nDesc\nsubstrate\n", true},
        {"refused sizes", "bc_w~1e308mm\nbc_h~inf\n", true},
        {"control characters", "\x01\x7f\n", true},
        {"an empty value", "logo_file\nco_name~\n", false},
        {"an older key", "logo_file\ndp_text~T\n", false},
        {"a front page", "default_file_front~/f.jpg\n", false},
        {"a template line", "logo_file\nW*type_format\n", false},
        {"nothing", "", false},
        {"blank lines", "\n  \n\t\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_defaults_text(c.text, defaults_form::settings_file).no_line_readable, c.no_line_readable) << c.why;
}

// A size its field would not take is named with its line and key; a line holding a control
// character is skipped and becomes no template, while a replacement character (a damaged byte
// read, or saved after it was shown) is text.
TEST_F(defaults_file, refused_sizes_are_named_and_unreadable_lines_are_no_templates) {
    const defaults_read read = read_defaults_text(
        "bc_w~1e308mm\nbc_h~inf\ndp_sizef~-50\nbc_w~30,50mm\nW\x01*x\nW*type_format\nco_name~A\uFFFD\nX*rows*2\n",
        defaults_form::settings_file);
    EXPECT_EQ(read.refused_values, QStringList({"Line 1, bc_w: 1e308mm", "Line 2, bc_h: inf", "Line 3, dp_sizef: -50"}));
    // The comma is read as a decimal sign, and the earlier refusal does not block a later good
    // line of the same key.
    EXPECT_EQ(read.bc_w, "30.50");
    EXPECT_FALSE(read.bc_h.has_value());
    EXPECT_EQ(read.co_name, QStringLiteral("A\uFFFD"));
    EXPECT_EQ(read.skipped_lines, QList<int>({5}));
    EXPECT_EQ(read.template_names, QStringList({"W", "X"}));
}

TEST_F(defaults_file, foreign_files_are_told_apart) {
    EXPECT_FALSE(is_defaults_file(read_defaults_text("Dear customer,\nthank you.\n", defaults_form::export_file)));
    EXPECT_FALSE(is_defaults_file(read_defaults_text("", defaults_form::export_file)));
    EXPECT_TRUE(is_defaults_file(read_defaults_text("Wedding*type_format\n", defaults_form::export_file)));
    // A known key with its "~" is enough, even when the list it gives is empty.
    EXPECT_TRUE(is_defaults_file(read_defaults_text("substrate~\n", defaults_form::export_file)));
    // Known keys, but no value: the separators lost, or default pages naming no file.
    EXPECT_FALSE(is_defaults_file(read_defaults_text("co_nameStudio\nDescAlbum\n", defaults_form::export_file)));
    EXPECT_FALSE(is_defaults_file(read_defaults_text("logo_file~\ndefault_file_front\n", defaults_form::export_file)));
}

TEST_F(defaults_file, values_the_form_cannot_hold_are_named) {
    EXPECT_TRUE(unstorable_values(sample()).isEmpty());
    zaduv_defaults d = sample();
    d.co_name = "A~B";  // read back whole: the value runs to the line's end
    d.desc = "two\nlines";
    // The list form could not give these back: an empty name ends the list, "^" splits one name in
    // two, and the blank before Matt is removed.
    d.substrate = {"Gloss", "", "Satin^Silk", " Matt"};
    // The description and three of the four substrates; the company name with its "~" is not among
    // them.
    EXPECT_EQ(unstorable_values(d).size(), 4);
    EXPECT_EQ(unstorable_message(sample(), "saved"), "");
    // Leaves the description as the one bad value, so the whole message can be compared.
    d.substrate.clear();
    EXPECT_EQ(unstorable_message(d, "exported"),
              "The album defaults were not exported. These values cannot be stored:\n"
              "Description holds a line end");
}

}  // namespace

// New templates replace the stored ones; every other line stays as it stands, in its order,
// whatever it holds: values the window would write otherwise, older keys, refused sizes, damaged
// and blank lines, key lines among the template lines.
TEST(defaults_file_templates, only_the_templates_change) {
    // blocks is the full new set of templates, so a stored template missing from it is deleted and
    // an empty list deletes them all.
    struct Case {
        const char* why;
        QString stored;
        QStringList blocks;
        QString written;
    };
    const QString company = "co_name~Studio\nlogo_file~\ndp_textf~Order [order]|[customer]^[co_name]^[bc]B[order]^^^^^^\n"
                            "bc_w~30.00mm\nsubstrate~Glossy 250g^Matt 300g\n";
    // The new blocks go after the kept lines. A kept line ends in one line feed however it ended
    // before, so co_name~A with CR and LF comes out with LF alone, while carriage returns inside a
    // block stay.
    const Case cases[] = {
        {"a template added", company + "Old*type_format\n", {"Old*type_format", "New*type_format" + cr + "New*rows*2"},
         company + "Old*type_format\nNew*type_format\rNew*rows*2\n"},
        {"a template deleted", company + "Old*type_format\rOld*rows*2\nNew*type_format\n", {"New*type_format"},
         company + "New*type_format\n"},
        {"all deleted", company + "Old*type_format\n", {}, company},
        {"an empty file", "", {"New*type_format"}, "New*type_format\n"},
        {"older keys, a refused size, damaged and blank lines",
         "dp_text~Old front\nbc_h~inf\nbc_s30mm\n\nco_name~A\x01\n", {}, "dp_text~Old front\nbc_h~inf\nbc_s30mm\n\nco_name~A\x01\n"},
        {"a key line among template lines, lines of an older form",
         "Old:type_format\nlamination~Soft touch\nOld:rows:2\n", {"New*type_format"},
         "lamination~Soft touch\nNew*type_format\n"},
        {"carriage returns and line feeds", "co_name~A\r\ndp_textf~B\rW*type_format\r\n", {}, "co_name~A\ndp_textf~B\n"},
    };
    // The writer gets the read result and not the stored text, so the reader has to carry each
    // line that is no template along unchanged, refused and blank ones included.
    for (const Case& c : cases) EXPECT_EQ(with_template_blocks(read_defaults_text(c.stored, defaults_form::settings_file), c.blocks), c.written) << c.why;
}
