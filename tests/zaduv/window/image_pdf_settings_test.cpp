// The album window's settings through its controls: the unit rule of the length fields, the
// layout switches, "zaduv_format.txt" and "opa_pref.txt" written and read back by the window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QToolButton>
#include <QPointer>
#include <QTest>

#include "common/close_window.h"
#include "common/comma_locale.h"
#include "common/file_encodings.h"
#include "common/jpeg_fixtures.h"
#include "common/pdf_test_support.h"
#include "common/qt_print.h"
#include "common/recording_answerer.h"
#include "common/unreadable_entries.h"
#include "shared/module1.h"
#include "shared/text_lines.h"
#include "zaduv/model/mark_settings.h"
#include "zaduv/window/album_file_dialogs.h"
#include "zaduv/window/image_pdf.h"

namespace {

// Runs the album window against a scratch folder and checks how its controls react, what it writes
// to the two settings files and what it shows after reading them back. The fixture points the
// paths in Module1 at that folder, opens the window and replaces message boxes and file dialogs by
// prepared answers. The window reads its defaults while it opens, so a test stores a file first,
// then calls reopen(), and only then looks at fields or messages. Parameterised fixtures repeat
// the same path for locales, list buttons, imports and file encodings. Expected files are compared
// as text or as raw bytes.
QString file_text(const QString& path) { return read_text_file(path).text; }

// replace_text_file() returns an error text that is empty on success. A failed assertion ends this
// helper but not the test that called it.
void store_text(const QString& path, const QString& text) { ASSERT_TRUE(replace_text_file(path, text).isEmpty()); }

// Gives each test its own folder, a known set of Module1 globals and a freshly opened window. The
// globals outlive a test, so whatever a test may change and others depend on is set again in
// SetUp() or put back in TearDown().
class album_settings : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::pref_unit = "mm";
        Module1::fonts = {"Sans"};
        Module1::font_types = {"Normal", "Bold", "Italic", "BoldItalic"};
        Module1::default_font = "Sans";
        // Paths, fonts and unit are set before open(), because the window reads them while it is
        // being built.
        Module1::zaduv_formats_folder = QFileInfo(folder() + "/zaduv_format.txt");
        Module1::opa_pref_folder = QFileInfo(folder() + "/opa_pref.txt");
        // With no stored marks, choosing a style shows its built-in sizes.
        Module1::opa_pref = Module1::cnc_pref = Module1::plus_pref = Module1::square_pref = QString();
        Module1::default_file_front = Module1::default_file_back = QFileInfo();
        open();
    }
    void TearDown() override {
        // The window goes first, while the replaced dialogs are still in place. The saved dialog
        // functions are restored after it.
        close_and_flush(window);
        album_file_dialogs::folder = saved_folder_dialog;
        album_file_dialogs::open_file = saved_open_dialog;
        album_file_dialogs::save_file = saved_save_dialog;
    }

    // Deleting on close is what lets reopen() get a new window from instance(): closing destroys
    // the old one and empties the QPointer.
    void open() {
        Module1::openwindows = {"image_pdf"};
        window = image_pdf::instance();
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Stands for a restart of the program as far as the window is concerned. Module1 keeps its
    // values, so a test can change the unit, the fonts or the mark strings just before the call
    // and see the new window pick them up.
    void reopen() {
        close_and_flush(window);
        // Fails if the old window is still alive, since the checks that follow would then look at
        // old fields. The assertion leaves reopen() only.
        ASSERT_TRUE(window.isNull());
        open();
    }
    QString folder() const { return QString::fromStdString(scratch.path.string()); }
    QString defaults_file() const { return Module1::zaduv_formats_folder.filePath(); }

    // Gives null for an unknown name and also for a control that is not a line edit, so loops over
    // names assert the result before using it.
    QLineEdit* field(const QString& name) const { return qobject_cast<QLineEdit*>(window->registry().by_name(name)); }

    // Enters the values that saved_defaults lists, in the fields' own typed form. The lists are
    // emptied first, because rows loaded at opening would otherwise stand before the added names.
    void fill_defaults() {
        window->co_name()->setText("Vintrel Print");
        window->dp_textf()->setText("Front page");
        window->dp_sizef()->setText("14");
        window->dp_textb()->setText("Back page");
        window->dp_sizeb()->setText("9.5");
        window->bc_w()->setText("32.50");
        window->bc_h()->setText("");
        // One inch turns into 25.40 while the preferred unit is millimetres, so the saved line
        // reads 25.40mm.
        window->bc_s()->setText("1in");
        // Nine descriptions in one field, parted by eight "^" signs.
        window->desc()->setText("a^b^c^d^e^f^g^h^i");
        for (QTableWidget* list : {window->substrate_list(), window->lamination_list()}) list->setRowCount(0);
        add_row(window->substrate_list(), "Gloss");
        add_row(window->substrate_list(), "Matt");
        add_row(window->lamination_list(), "Soft touch");
    }
    static void add_row(QTableWidget* list, const QString& name) {
        list->insertRow(list->rowCount());
        // The table takes ownership of the new item. The index is the last row, the one inserted
        // just before.
        list->setItem(list->rowCount() - 1, 0, new QTableWidgetItem(name));
    }

    pdf_test::scratch_folder scratch;
    // Collects messages and questions in answers.log. Yes or no questions take their replies from
    // log->answers in the order they are asked.
    scoped_answerer answers;
    // A test's answers to the dialogs end with it.
    const decltype(album_file_dialogs::folder) saved_folder_dialog = album_file_dialogs::folder;
    // These copies are made when the fixture is constructed, before any test replaces a dialog.
    const decltype(album_file_dialogs::open_file) saved_open_dialog = album_file_dialogs::open_file;
    const decltype(album_file_dialogs::save_file) saved_save_dialog = album_file_dialogs::save_file;
    // Turns null by itself when the window is deleted, which is how reopen() notices that closing
    // worked.
    QPointer<image_pdf> window;
};

// ---- unit rule -----------------------------------------------------------------------------

struct suffix_case {
    // The preferred unit in force, the text put into the field and the text the field must show
    // afterwards.
    const char* unit;
    const char* typed;
    const char* shown;
};

// A unit counts only at the very end of the text: "10in" becomes 10 x 25.4 = 254.00, while "10mm "
// with its trailing blank stays. "min" ends in "in" and what is left is no number, so it gives
// 0.00, but "max" has no unit and stays. Converted values get two decimals, so .35mm in inches,
// 0.0138, shows as 0.01. A comma becomes a point even without a unit.
const suffix_case suffix_cases[] = {
    {"mm", "10in", "254.00"}, {"mm", "2.5 cm", "25.00"}, {"mm", "12mm", "12.00"}, {"mm", "5CM", "50.00"},
    {"mm", "-3MM", "-3.00"},  {"mm", "abc mm", "0.00"},  {"mm", "mm", ""},        {"mm", " in", ""},
    {"mm", "1in", "25.40"},   {"in", "25.4mm", "1.00"},  {"in", "2.54cm", "1.00"}, {"in", "3in", "3.00"},
    {"cm", "1in", "2.54"},    {"cm", "15mm", "1.50"},    {"mm", "12", "12"},       {"mm", "12.", "12."},
    {"mm", "1,5", "1.5"},     {"mm", "abc", "abc"},      {"mm", "m", "m"},         {"mm", "10mm ", "10mm "},
    {"mm", "max", "max"},     {"mm", "min", "0.00"},    {"mm", ".35mm", "0.35"}, {"in", ".35mm", "0.01"},
    {"mm", "2in", "50.80"},   {"mm", "3", "3"},        {"mm", "2,5cm", "25.00"}, {"in", "25,4mm", "1.00"},
};

// The order matters to the decimal comma test: bind_margin stands before extend_image, which is
// enabled only once the binding margin holds text. Rows and columns are listed because the same
// suffix rule runs on them.
const char* const length_fields[] = {"s_margin", "t_margin",    "w_margin",    "opa_dia",     "gutter_x",
                                     "gutter_y", "columns",     "rows",        "left_margin", "top_margin",
                                     "desc_margin", "bind_margin", "extend_image", "bc_w", "bc_h", "bc_s"};

TEST_F(album_settings, every_length_field_converts_a_unit_suffix_once) {
    for (const suffix_case& c : suffix_cases) {
        // The unit is read when the text changes, so switching it here needs no new window.
        Module1::pref_unit = c.unit;
        for (const char* name : length_fields) {
            QLineEdit* length = field(name);
            ASSERT_NE(length, nullptr) << name;
            length->setText(c.typed);
            // The result carries no suffix any more, so the text the window sets itself is not
            // converted a second time.
            EXPECT_EQ(length->text(), c.shown) << name << " " << c.typed << " in " << c.unit;
        }
    }
}

// The quality fields hold no lengths: a unit typed there stays.
TEST_F(album_settings, the_resolution_fields_take_no_unit) {
    for (QLineEdit* resolution : {window->max_res(), window->min_res()}) {
        resolution->setText("1in");
        EXPECT_EQ(resolution->text(), "1in");
    }
}

TEST_F(album_settings, typing_a_length_converts_only_when_the_unit_is_complete) {
    QLineEdit* gutter = window->gutter_x();
    gutter->clear();
    QStringList seen;
    // The whole field text after each further keystroke. "25m" could still become "25mm" and has
    // to stay as typed, or the last letter could not be entered.
    for (const char* typed : {"2", "25", "25m", "25mm"}) {
        gutter->setText(typed);
        seen << gutter->text();
    }
    EXPECT_EQ(seen, QStringList({"2", "25", "25m", "25.00"}));
}

TEST_F(album_settings, the_image_extension_is_there_only_beside_a_binding_margin) {
    struct step {
        const char* bind;
        const char* extend_before;
        const char* bind_after;
        const char* extend_after;
        bool extend_enabled;
    };
    // The steps share one window, so each starts from the state the one before left. A "0" already
    // enables the extension, because any text in the binding margin counts. "mm" alone is
    // converted to no text and leaves it disabled.
    const step steps[] = {
        {"", "", "", "", false},   {"0", "", "0", "", true},       {"5mm", "3", "5.00", "3", true},
        {"", "3", "", "", false},  {"mm", "", "", "", false},
    };
    for (const step& s : steps) {
        // Text is put in only when a user could type it. The fourth step still finds the field
        // enabled by "5mm", so its "3" is there to be cleared.
        if (window->extend_image()->isEnabled()) window->extend_image()->setText(s.extend_before);
        window->bind_margin()->setText(s.bind);
        EXPECT_EQ(window->bind_margin()->text(), s.bind_after) << s.bind;
        EXPECT_EQ(window->extend_image()->text(), s.extend_after) << s.bind;
        EXPECT_EQ(window->extend_image()->isEnabled(), s.extend_enabled) << s.bind;
    }
}

TEST_F(album_settings, layout_switches_keep_their_controls_in_step) {
    window->head()->setChecked(true);
    window->row_col()->setCurrentIndex(1);
    EXPECT_TRUE(window->row_col()->isEnabled());
    window->head()->setChecked(false);
    EXPECT_FALSE(window->row_col()->isEnabled());
    // Switching the heading off disables the choice but keeps it, so switching on again would find
    // the same entry.
    EXPECT_EQ(window->row_col()->currentIndex(), 1);

    window->gutter_x()->setText("4");
    window->gutter_y()->setText("5");
    window->centre_page()->setChecked(true);
    EXPECT_EQ(window->gutter_x()->text(), "");
    EXPECT_EQ(window->gutter_y()->text(), "");
    window->centre_page()->setChecked(false);
    // Centring clears both gutters for good: taking it back does not bring the 4 or the 5 back.
    EXPECT_EQ(window->gutter_x()->text(), "");

    struct cut_case {
        bool duplex;
        const char* fit;
        bool stays;
    };
    // Cut and stack needs either duplex or at least two sheets. The value 1.9 is refused, so it is
    // not rounded up to 2.
    for (const cut_case c : {cut_case{false, "", false}, cut_case{false, "1", false}, cut_case{false, "1.9", false},
                             cut_case{false, "2", true}, cut_case{true, "", true}}) {
        // Unchecked first, so that checking it below is a change and runs the window's rule with
        // the duplex and sheet values just set.
        window->cut_stack()->setChecked(false);
        window->duplex()->setChecked(c.duplex);
        window->fit_page()->setText(c.fit);
        window->cut_stack()->setChecked(true);
        EXPECT_EQ(window->cut_stack()->isChecked(), c.stays) << c.duplex << " " << c.fit;
    }
}

// ---- "zaduv_format.txt" ---------------------------------------------------------------------

const char* const saved_defaults =
    "co_name~Vintrel Print\n"
    "logo_file~\n"
    "default_file_front~\n"
    "dp_textf~Front page\n"
    "dp_sizef~14\n"
    "default_file_back~\n"
    "dp_textb~Back page\n"
    "dp_sizeb~9.5\n"
    "bc_w~32.50mm\n"
    "bc_h~mm\n"
    "bc_s~25.40mm\n"
    "Desc~a^b^c^d^e^f^g^h^i\n"
    "substrate~Gloss^Matt\n"
    "lamination~Soft touch\n";

// Print shops in comma-decimal countries type "297,5": every length field reads the comma as
// the decimal mark, and the defaults file keeps writing the point.
TEST_F(album_settings, a_typed_decimal_comma_is_the_decimal_mark) {
    // Holds the comma locale until the end of the test. Without the assertion below, a machine
    // that lacks the locale would run the checks under a decimal point and prove nothing.
    const comma_decimal_locale german;
    ASSERT_TRUE(german.ready());
    window->opa_cnc(1)->setChecked(true);  // the mark fields take input once a mark style is chosen
    for (const char* name : length_fields) {
        QLineEdit* length = field(name);
        ASSERT_TRUE(length->isEnabled()) << name;  // the image extension once the binding margin is typed
        length->selectAll();
        // Typed key by key, since the comma has to pass the field's input handling as it would
        // from a keyboard. The selection made before lets the first key replace the old text.
        QTest::keyClicks(length, "297,5");
        EXPECT_EQ(length->text(), "297.5") << name;
    }
    // Comes after the loop, which has left 297.5 in the barcode fields too.
    fill_defaults();
    window->bc_w()->selectAll();
    QTest::keyClicks(window->bc_w(), "32,5");
    window->save_button()->click();
    const QString saved = file_text(defaults_file());
    // A number typed without a unit keeps its own decimals: 32.5 is stored as 32.5mm, not as
    // 32.50mm.
    EXPECT_TRUE(saved.contains("bc_w~32.5mm\n")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("32,5")) << saved.toStdString();
}

// The font sizes take a decimal comma too: the job and a template read what was typed.
TEST_F(album_settings, a_typed_decimal_comma_in_a_font_size_is_the_decimal_mark) {
    const comma_decimal_locale german;
    ASSERT_TRUE(german.ready());
    for (QLineEdit* size : {window->font_size(), window->dp_sizef(), window->dp_sizeb()}) {
        QTest::mouseClick(size, Qt::LeftButton);
        size->selectAll();
        QTest::keyClicks(size, "10,5");
        EXPECT_EQ(size->text(), "10.5") << size->objectName().toStdString();
    }
    // The template saved on the next line goes into the same defaults file under this name, so one
    // look at that file covers the font sizes stored with it.
    window->new_set()->setText("T1");
    QTest::mouseClick(window->save_template(), Qt::LeftButton);
    const QString saved = file_text(defaults_file());
    EXPECT_FALSE(saved.contains("10,5")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("10.5")) << saved.toStdString();
}

TEST_F(album_settings, save_writes_the_defaults_and_disables_save) {
    fill_defaults();
    EXPECT_TRUE(window->save_button()->isEnabled());
    window->save_button()->click();
    // The saved text differs from the typed one where a length is involved: 1in is stored as
    // 25.40mm, and a length without a number is stored as its bare unit.
    EXPECT_EQ(file_text(defaults_file()), saved_defaults);
    EXPECT_FALSE(window->save_button()->isEnabled());
    // Saving is also the moment when the names reach data.paper and the pickers that jobs read.
    EXPECT_EQ(window->data.paper, QStringList({"Gloss", "Matt"}));
    EXPECT_EQ(window->lamination_picker()->currentText(), "Soft touch");
    EXPECT_TRUE(answers.log->messages.isEmpty()) << answers.log->messages.join("|").toStdString();
}

// One run in the plain locale and one with a decimal comma. The name becomes part of the test's
// name.
struct restart_case {
    const char* name;
    bool comma_locale;
};

// GoogleTest finds this overload by argument type and prints the name instead of the bytes of the
// struct.
void PrintTo(const restart_case& c, std::ostream* os) { *os << c.name; }

class album_settings_restart : public album_settings, public ::testing::WithParamInterface<restart_case> {};

TEST_P(album_settings_restart, settings_survive_a_restart_byte_for_byte) {
    // The optional lets the locale last to the end of the test when it is wanted and leaves it
    // untouched otherwise.
    std::optional<comma_decimal_locale> german;
    if (GetParam().comma_locale) {
        german.emplace();
        ASSERT_TRUE(german->ready());
    }
    fill_defaults();
    // All parts of one template are kept in a single string, joined by a carriage return, so the
    // template takes one line feed terminated line in the file.
    Module1::zaduv_format_val = {QString("Wedding*type_format") + QChar(13) + "Wedding*sh_wd*210mm"};
    window->save_button()->click();
    window->opa_cnc(1)->setChecked(true);
    window->left_right()->setCurrentIndex(1);
    window->top_bottom()->setCurrentIndex(2);
    window->save_opa_button()->click();
    const QString defaults = file_text(defaults_file());
    const QString marks = file_text(Module1::opa_pref_folder.filePath());
    // The chosen style writes the first line: a leading 1, circle diameter, side margin, top and
    // bottom margin and white margin with their unit, then the two picker indexes 1 and 2. The
    // other three styles have nothing stored and keep an empty line each.
    EXPECT_EQ(marks, "1,4.00mm,3.00mm,12.50mm,2.00mm,1,2\n\n\n\n");

    // Stops the test if the reopening failed, because the window pointer could not be used below.
    ASSERT_NO_FATAL_FAILURE(reopen());
    EXPECT_EQ(window->co_name()->text(), "Vintrel Print");
    EXPECT_EQ(window->bc_s()->text(), "25.40");
    EXPECT_EQ(window->bc_h()->text(), "");
    EXPECT_EQ(names_in_list(window->substrate_list()), QStringList({"Gloss", "Matt"}));
    EXPECT_EQ(window->substrate_picker()->currentText(), "Gloss");
    EXPECT_EQ(window->data.lamination, QStringList({"Soft touch"}));
    // The list holds its own first entry besides the template, so "Wedding" stands at index 1.
    ASSERT_EQ(window->set_names()->count(), 2);
    EXPECT_EQ(window->set_names()->itemText(1), "Wedding");
    // Filling the fields from the file goes through the same controls as typing, yet it must not
    // count as an edit.
    EXPECT_FALSE(window->save_button()->isEnabled());
    // The stored marks are applied when the style is chosen, so the picker values can be checked
    // only after this.
    window->opa_cnc(1)->setChecked(true);
    EXPECT_EQ(window->left_right()->currentIndex(), 1);
    EXPECT_EQ(window->data.tb, 2);

    // Called directly, because the Save button is disabled after loading. Writing what was read
    // must give the same bytes, or the file would drift with every restart.
    window->save_all_defaults();
    window->save_opa_button()->click();
    EXPECT_EQ(file_text(defaults_file()), defaults);
    EXPECT_EQ(file_text(Module1::opa_pref_folder.filePath()), marks);
}

// The last argument names the runs after the cases instead of numbering them.
INSTANTIATE_TEST_SUITE_P(locales, album_settings_restart,
                         ::testing::Values(restart_case{"c_locale", false}, restart_case{"comma_locale", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(album_settings, stored_sizes_come_back_in_the_current_unit) {
    // Mixes what a stored file may hold: a key in capitals, blanks around a name, older keys, and
    // template lines with either "*" or ":" after the name.
    store_text(defaults_file(), "bc_w~30.00mm\nbc_h~mm\nCO_NAME~A\nlogo_file~x\ndp_text~old\ndefault_file~y\n"
                                "substrate~ Gloss ^Matt\nWedding*type_format\nOld:type_format\nfoo~bar\n");
    Module1::pref_unit = "in";
    reopen();
    // 30.00mm divided by 25.4 is 1.181, shown as 1.18.
    EXPECT_EQ(window->bc_w()->text(), "1.18");
    EXPECT_EQ(window->bc_h()->text(), "");
    EXPECT_EQ(window->co_name()->text(), "A");
    EXPECT_EQ(names_in_list(window->substrate_list()), QStringList({"Gloss", "Matt"}));
    // A line that holds a separator but no known key is taken as a template. The name ends at "*"
    // or ":", and "foo~bar" has neither, so it is kept whole.
    EXPECT_EQ(Module1::zaduv_format_name, QStringList({"Wedding", "Old", "foo~bar"}));
    EXPECT_EQ(window->set_names()->currentText(), "Zaduv Format");
    EXPECT_FALSE(window->save_button()->isEnabled());
}

TEST_F(album_settings, a_failed_save_keeps_the_old_file_and_says_so) {
    store_text(defaults_file(), "co_name~Old\n");
    // The window is opened while the path is still good, and the path is changed only afterwards.
    // What fails is then the save and not the reading.
    reopen();
    window->co_name()->setText("New");
    // A folder where the temporary file would go: the write cannot begin.
    Module1::zaduv_formats_folder = QFileInfo(folder() + "/missing/zaduv_format.txt");
    window->save_button()->click();
    ASSERT_EQ(answers.log->messages.size(), 1);
    EXPECT_TRUE(answers.log->messages[0].startsWith("Unable to save the album defaults")) << answers.log->messages[0].toStdString();
    // Save stays available after the failure, so the values typed can be stored later.
    EXPECT_TRUE(window->save_button()->isEnabled());
    // The path is written out here because defaults_file() now names the folder that does not
    // exist.
    EXPECT_EQ(file_text(folder() + "/zaduv_format.txt"), "co_name~Old\n");
}

TEST_F(album_settings, values_the_file_cannot_hold_are_reported_and_nothing_is_written) {
    store_text(defaults_file(), "co_name~Old\n");
    reopen();
    window->co_name()->setText("A~B");  // a "~" is kept whole
    window->substrate_list()->setRowCount(0);
    // Stored as it is, this one name would be read back as two, "Satin" and "Silk".
    add_row(window->substrate_list(), "Satin^Silk");  // "^" parts the names
    window->save_button()->click();
    ASSERT_EQ(answers.log->messages.size(), 1);
    EXPECT_TRUE(answers.log->messages[0].startsWith("The album defaults were not saved"));
    // The whole save is refused for that one name: the changed company name is not written either.
    EXPECT_EQ(file_text(defaults_file()), "co_name~Old\n");
}

// ---- registration marks -------------------------------------------------------------------

struct style_case {
    // The button's index and the unit, then labels and sizes in the same order: opa_dia, s_margin,
    // t_margin, w_margin.
    int index;
    const char* unit;
    QStringList labels;
    QStringList sizes;
};

TEST_F(album_settings, each_style_shows_its_built_in_sizes_and_labels) {
    // The inch rows are the millimetre sizes converted: 4 / 25.4 = 0.157 shows as 0.16, 12.5 as
    // 0.49, and the 0.35 line thickness as 0.01.
    const style_case cases[] = {
        {1, "mm", {"CIircle Diameter", "Side Margin", "Top & Bottom Margin", "White Margin"}, {"4.00", "3.00", "12.50", "2.00"}},
        {2, "mm", {"L Mark Length", "Side Margin", "Top & Bottom Margin", "Line Thickness"}, {"4.00", "3.00", "13.50", "0.35"}},
        {4, "mm", {"Rectangle Size", "Side Margin", "Top & Bottom Margin", "White Margin"}, {"3.00", "3.00", "12.50", "2.00"}},
        {1, "in", {"CIircle Diameter", "Side Margin", "Top & Bottom Margin", "White Margin"}, {"0.16", "0.12", "0.49", "0.08"}},
        {2, "in", {"L Mark Length", "Side Margin", "Top & Bottom Margin", "Line Thickness"}, {"0.16", "0.12", "0.53", "0.01"}},
    };
    for (const style_case& c : cases) {
        Module1::pref_unit = c.unit;
        // Style 0 empties the fields, so the sizes compared below can only come from the style and
        // unit chosen now.
        window->opa_cnc(0)->setChecked(true);
        window->opa_cnc(c.index)->setChecked(true);
        EXPECT_EQ(window->data.opa_mark, c.index);
        EXPECT_EQ(QStringList({window->opalabel6()->text(), window->opalabel1()->text(), window->opalabel2()->text(),
                               window->opalabel3()->text()}),
                  c.labels);
        EXPECT_EQ(QStringList({window->opa_dia()->text(), window->s_margin()->text(), window->t_margin()->text(),
                               window->w_margin()->text()}),
                  c.sizes)
            << c.index << " " << c.unit;
        EXPECT_TRUE(window->save_opa_button()->isEnabled());
        EXPECT_TRUE(window->ex_pages()->isEnabled());
    }
}

TEST_F(album_settings, none_empties_and_disables_the_mark_fields) {
    window->opa_cnc(3)->setChecked(true);
    window->left_right()->setCurrentIndex(2);
    window->ex_pages()->setText("1,5-7,10");
    window->opa_cnc(0)->setChecked(true);
    // The cast gives the braced list one element type, since ex_pages() returns a class derived
    // from QLineEdit.
    for (QLineEdit* size : {window->opa_dia(), window->s_margin(), window->t_margin(), window->w_margin(),
                            static_cast<QLineEdit*>(window->ex_pages())}) {
        EXPECT_EQ(size->text(), "");
        EXPECT_FALSE(size->isEnabled());
    }
    // Choosing no style also puts the side choice back to 0 in the job data, from the 2 selected
    // above.
    EXPECT_EQ(window->data.lr, 0);
    EXPECT_FALSE(window->save_opa_button()->isEnabled());
    // The label is the one style 3 has set. Choosing none empties the sizes but leaves the labels.
    EXPECT_EQ(window->opalabel6()->text(), "PLUS Mark Len");
}

TEST_F(album_settings, mark_settings_saved_in_one_unit_show_in_another) {
    Module1::pref_unit = "in";
    window->opa_cnc(1)->setChecked(true);
    window->save_opa_button()->click();
    // The sizes are stored rounded, with the unit they were shown in.
    EXPECT_EQ(Module1::opa_pref, "1,0.16in,0.12in,0.49in,0.08in,0,0");
    EXPECT_EQ(answers.log->messages, QStringList({"REGISTRATION MARKS preferences saved."}));
    Module1::pref_unit = "mm";
    // Going to style 2 and back makes the window read the stored string of style 1 again, this
    // time in millimetres.
    window->opa_cnc(2)->setChecked(true);
    window->opa_cnc(1)->setChecked(true);
    // The rounding of the save shows here: 0.16in is 4.064 mm and comes back as 4.06 instead of
    // 4.00, and 0.12in as 3.05.
    EXPECT_EQ(window->opa_dia()->text(), "4.06");
    EXPECT_EQ(window->s_margin()->text(), "3.05");
}

TEST_F(album_settings, a_failed_mark_save_changes_nothing_in_memory) {
    Module1::cnc_pref = "1,1mm,1mm,1mm,1mm,0,0";
    Module1::opa_pref_folder = QFileInfo(folder() + "/missing/opa_pref.txt");
    // Style 2 keeps its settings in cnc_pref, which was given a value above so that a change in
    // memory would be noticed.
    window->opa_cnc(2)->setChecked(true);
    window->opa_dia()->setText("9");
    window->save_opa_button()->click();
    ASSERT_EQ(answers.log->messages.size(), 1);
    EXPECT_TRUE(answers.log->messages[0].startsWith("Unable to save OPA Preferences"));
    EXPECT_EQ(Module1::cnc_pref, "1,1mm,1mm,1mm,1mm,0,0");
}

// "opa_pref.txt" that the start could not read is never written over: a save would leave the
// saved style's line and three empty ones in place of the stored styles.
TEST_F(album_settings, mark_preferences_that_could_not_be_read_are_never_written_over) {
    // Four lines, one for each style, as the program stores them.
    const QByteArray stored = "1,4mm,3mm,12mm,2mm,0,0\n1,5mm,3mm,13mm,.35mm,1,1\n1,6mm,3mm,13mm,.35mm,2,2\n1,3mm,3mm,12mm,2mm,0,1\n";
    const QString path = Module1::opa_pref_folder.filePath();
    for (const unreadable_entry kind : every_unreadable_entry) {
        // Puts an entry of this kind at the path for one turn of the loop. Kinds that a machine
        // cannot create would make the test meaningless, hence the assertion.
        const unreadable_entry_at placed(path, kind, stored);
        ASSERT_TRUE(placed.made()) << entry_name(kind);
        EXPECT_NE(read_settings_file(path).error, "") << entry_name(kind);  // as the start reads it
        answers.log->messages.clear();
        window->opa_cnc(1)->setChecked(true);
        window->save_opa_button()->click();
        ASSERT_EQ(answers.log->messages.size(), 1) << entry_name(kind);
        EXPECT_TRUE(answers.log->messages[0].startsWith("Unable to save OPA Preferences")) << entry_name(kind);
        // The string in memory must stay as it was too, or the window would show settings that
        // were not stored.
        EXPECT_EQ(Module1::opa_pref, "") << entry_name(kind);
        const QFileInfo entry(path);
        // A plain file here would mean that the save replaced the entry. Links are left out of the
        // condition because isFile() follows a link and is true for one that leads to a file.
        EXPECT_FALSE(entry.isFile() && !entry.isSymLink()) << entry_name(kind) << ": replaced by a file";
        // For a link, the file behind it must still hold the stored lines.
        if (kind == unreadable_entry::link_to_a_file) EXPECT_EQ(file_text(path + ".target"), stored);
        // Back to no style, so that choosing style 1 in the next turn is a change again.
        window->opa_cnc(0)->setChecked(true);
        QFile::remove(path + ".target");
    }
}

TEST_F(album_settings, stored_mark_sizes_no_field_takes_show_the_built_in_sizes) {
    // The first size is too large for a field, the second is not finite and the third has a NUL
    // inside its unit; that character is added apart because it would end the literal. Only 2.5mm
    // can be used. 2147483648 is one more than a 32-bit int holds, so the first picker falls back
    // to 0, while the 1 after it is kept.
    Module1::opa_pref = QString("1,1e308mm,inf,30.00m") + QChar(0) + "m,2.5mm,2147483648,1";
    window->opa_cnc(1)->setChecked(true);
    EXPECT_EQ(window->opa_dia()->text(), "4.00");
    EXPECT_EQ(window->s_margin()->text(), "3.00");
    EXPECT_EQ(window->t_margin()->text(), "12.50");
    EXPECT_EQ(window->w_margin()->text(), "2.50");
    EXPECT_EQ(window->left_right()->currentIndex(), 0);
    EXPECT_EQ(window->top_bottom()->currentIndex(), 1);
    // Several sizes were refused, but they are reported in one message.
    ASSERT_EQ(answers.log->messages.size(), 1);
    EXPECT_TRUE(answers.log->messages[0].startsWith("The stored REGISTRATION MARKS sizes below cannot be used"));
}

// "zaduv_format.txt" edited by hand: a line that lost its "~" is neither a value nor a template,
// and a size no field takes keeps the built-in size; both are named once and the next save
// keeps every stored value.
TEST_F(album_settings, damaged_defaults_lines_are_skipped_reported_and_not_saved_back) {
    store_text(defaults_file(), "co_name~Studio\n"
                                "bc_w~1e308mm\n"
                                "bc_h12mm\n"
                                "bc_s~20.00mm\n"
                                "substrate~Gloss^Matt\n"
                                "Wedding*type_format\n"
                                "dp_textf Front\n"
                                "Wedding*sh_wd*210.00mm\n"
                                "\n");
    reopen();
    // One message lists lines that could not be read, the other values that were read but refused.
    ASSERT_EQ(answers.log->messages.size(), 2);
    EXPECT_EQ(answers.log->messages[0],
              QStringLiteral("Lines 3, 7 of %1 could not be read and were skipped.").arg(defaults_file()));
    EXPECT_EQ(answers.log->messages[1],
              QStringLiteral("%1 holds values that their fields do not take; they were not used:\nLine 2, bc_w: 1e308mm")
                  .arg(defaults_file()));
    EXPECT_EQ(window->co_name()->text(), "Studio");
    // The refused size leaves the built-in 30.00 in place, while the good size two lines below is
    // taken.
    EXPECT_EQ(window->bc_w()->text(), "30.00");
    EXPECT_EQ(window->bc_s()->text(), "20.00");
    EXPECT_EQ(Module1::zaduv_format_name, QStringList({"Wedding"}));
    EXPECT_EQ(Module1::zaduv_format_val, QStringList({"Wedding*type_format\rWedding*sh_wd*210.00mm"}));
    window->co_name()->setText("Studio B");
    window->save_button()->click();
    const QString saved = file_text(defaults_file());
    EXPECT_TRUE(saved.contains("bc_s~20.00mm\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("substrate~Gloss^Matt\n")) << saved.toStdString();
    // The template goes back as one line, its two parts joined by a carriage return, without the
    // damaged line that stood between them.
    EXPECT_TRUE(saved.endsWith("Wedding*type_format\rWedding*sh_wd*210.00mm\n")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("Front")) << saved.toStdString();
}

// Sizes written by hand as their fields take them typed are shown, and "Save" stores them as shown
// instead of the built-in sizes.
TEST_F(album_settings, defaults_written_by_hand_are_read_as_typed_and_saved_back) {
    // Covers a decimal comma, a blank before the number, a blank before the unit and a blank after
    // the number.
    store_text(defaults_file(), "co_name~Studio\nbc_w~30,50mm\nbc_h~ 12.00mm\nbc_s~30 mm\ndp_sizef~14 \ndp_sizeb~9,5\n");
    reopen();
    EXPECT_TRUE(answers.log->messages.isEmpty()) << answers.log->messages.join('\n').toStdString();
    EXPECT_EQ(window->bc_w()->text(), "30.50");
    EXPECT_EQ(window->bc_h()->text(), "12.00");
    EXPECT_EQ(window->bc_s()->text(), "30.00");
    EXPECT_EQ(window->dp_sizef()->text(), "14");
    EXPECT_EQ(window->dp_sizeb()->text(), "9.5");
    // Loading leaves Save disabled, so a character has to be typed before the button can be
    // clicked.
    QTest::keyClicks(window->co_name(), " B");
    QTest::mouseClick(window->save_button(), Qt::LeftButton);
    const QString saved = file_text(defaults_file());
    for (const char* line : {"co_name~Studio B\n", "bc_w~30.50mm\n", "bc_h~12.00mm\n", "bc_s~30.00mm\n", "dp_sizef~14\n",
                             "dp_sizeb~9.5\n"})
        EXPECT_TRUE(saved.contains(line)) << line << "\n" << saved.toStdString();
}

// A size no field takes is named with its key and value, not only its line.
TEST_F(album_settings, a_refused_defaults_value_is_named) {
    store_text(defaults_file(), "co_name~Studio\nbc_h~inf\ndp_sizeb~1e308\n");
    reopen();
    // Both refusals share one message, each with its line number, key and stored text.
    EXPECT_EQ(answers.log->messages,
              QStringList({QStringLiteral("%1 holds values that their fields do not take; they were not used:\n"
                                          "Line 2, bc_h: inf\nLine 3, dp_sizeb: 1e308")
                               .arg(defaults_file())}));
    // The field shows its built-in height, since "inf" is read as no usable number.
    EXPECT_EQ(window->bc_h()->text(), "10.00");
}

// An older file names the front default page's text and size "dp_text" and "dp_text_size": they
// are read into the front page's fields and kept by the next save.
TEST_F(album_settings, older_default_page_keys_are_read_and_kept) {
    store_text(defaults_file(), "co_name~Studio\ndp_text~Our front page\ndp_text_size~16\ndp_textb~Back\n");
    reopen();
    EXPECT_EQ(window->dp_textf()->text(), "Our front page");
    EXPECT_EQ(window->dp_sizef()->text(), "16");
    EXPECT_TRUE(answers.log->messages.isEmpty()) << answers.log->messages.join('\n').toStdString();
    QTest::keyClicks(window->co_name(), " B");
    QTest::mouseClick(window->save_button(), Qt::LeftButton);
    const QString saved = file_text(defaults_file());
    // The values are written under the current keys, so the next reading no longer depends on the
    // older ones.
    EXPECT_TRUE(saved.contains("dp_textf~Our front page\ndp_sizef~16\n")) << saved.toStdString();
}

// Lines holding control characters (one of them beyond ASCII, written in UTF-8) are skipped and
// reported; they become no templates and "Save" does not write them back.
TEST_F(album_settings, unreadable_defaults_lines_become_no_templates) {
    // Written as raw bytes, so the control characters reach the file exactly as given.
    QFile file(defaults_file());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("co_name~Studio\nWedding*type_format\n\x01\x7f*\x02:~\nJunk\xC2\x9B*rows*2\n"
                          "Wedding*rows*2\nco_name~\x1b[2J\n"));
    // Closed before the window opens, so that all bytes are in the file when it is read.
    file.close();
    reopen();
    EXPECT_EQ(answers.log->messages,
              QStringList({QStringLiteral("Lines 3, 4, 6 of %1 could not be read and were skipped.").arg(defaults_file())}));
    EXPECT_EQ(Module1::zaduv_format_name, QStringList({"Wedding"}));
    EXPECT_EQ(window->co_name()->text(), "Studio");
    QTest::keyClicks(window->co_name(), " B");
    QTest::mouseClick(window->save_button(), Qt::LeftButton);
    const QString saved = file_text(defaults_file());
    EXPECT_TRUE(saved.endsWith("substrate~\nlamination~\nWedding*type_format\rWedding*rows*2\n")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("Junk")) << saved.toStdString();
}

// "opa_pref.txt" as the start reads it: a line written with blanks is taken as typed; a damaged
// line gives its style the built-in sizes with the stored line named, and a save stores them.
TEST_F(album_settings, mark_settings_lines_written_by_hand_or_damaged) {
    struct Case {
        const char* why;
        QByteArray line;
        QStringList shown;  // opa_dia, s_margin, t_margin, w_margin, left_right, top_bottom
        // Whether choosing the style must report the stored line, and below it the line that a
        // save must then write.
        bool refused;
        const char* saved;
    };
    // A line is usable with seven fields parted by commas. A decimal comma breaks that: "5,00mm"
    // counts as two fields and makes eight, so the built-in sizes are shown. A single empty size
    // is accepted and stays empty, but four empty sizes are refused; the picker indexes 1 and 2
    // are still taken from that line.
    const Case cases[] = {
        {"blanks after the commas", "1, 5.00mm, 4.00mm, 11.00mm, 1.50mm, 1, 2",
         {"5.00", "4.00", "11.00", "1.50", "1", "2"}, false, "1,5.00mm,4.00mm,11.00mm,1.50mm,1,2"},
        {"tabs around, a blank before the unit", "1,\t5.00mm\t,4.00 mm,11.00mm,1.50mm,0,1",
         {"5.00", "4.00", "11.00", "1.50", "0", "1"}, false, "1,5.00mm,4.00mm,11.00mm,1.50mm,0,1"},
        {"two fields", "1,4", {"4.00", "3.00", "12.50", "2.00", "0", "0"}, true, "1,4.00mm,3.00mm,12.50mm,2.00mm,0,0"},
        {"semicolons", "1;5.00mm;4.00mm;11.00mm;1.50mm;1;2", {"4.00", "3.00", "12.50", "2.00", "0", "0"}, true,
         "1,4.00mm,3.00mm,12.50mm,2.00mm,0,0"},
        {"random bytes", QByteArray("\x01\x93\xfe\x02\x7f\xc3", 6), {"4.00", "3.00", "12.50", "2.00", "0", "0"}, true,
         "1,4.00mm,3.00mm,12.50mm,2.00mm,0,0"},
        {"no separators", "15.00mm4.00mm11.00mm1.50mm12", {"4.00", "3.00", "12.50", "2.00", "0", "0"}, true,
         "1,4.00mm,3.00mm,12.50mm,2.00mm,0,0"},
        {"a decimal comma in a size", "1,5,00mm,4.00mm,11.00mm,1.50mm,1,2", {"4.00", "3.00", "12.50", "2.00", "0", "0"},
         true, "1,4.00mm,3.00mm,12.50mm,2.00mm,0,0"},
        {"eight fields", "1,5.00mm,4.00mm,11.00mm,1.50mm,1,2,9", {"4.00", "3.00", "12.50", "2.00", "0", "0"}, true,
         "1,4.00mm,3.00mm,12.50mm,2.00mm,0,0"},
        {"every size stored as its unit alone", "1,mm,mm,mm,mm,0,0", {"4.00", "3.00", "12.50", "2.00", "0", "0"}, true,
         "1,4.00mm,3.00mm,12.50mm,2.00mm,0,0"},
        {"every size stored empty", "1,,,,,1,2", {"4.00", "3.00", "12.50", "2.00", "1", "2"}, true,
         "1,4.00mm,3.00mm,12.50mm,2.00mm,1,2"},
        {"one size stored empty", "1,5.00mm,mm,11.00mm,1.50mm,1,2", {"5.00", "", "11.00", "1.50", "1", "2"}, false,
         "1,5.00mm,mm,11.00mm,1.50mm,1,2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QFile file(Module1::opa_pref_folder.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The second line belongs to style 2. Its sizes are in a form that a save of that style
        // would rewrite, so it shows whether saving style 1 leaves it alone.
        file.write(c.line + "\n1,5mm,3mm,13mm,.35mm,1,1\n\n\n");
        file.close();
        // The start reads the four lines into the styles' strings.
        const opa_preferences stored = read_opa_pref_text(read_settings_file(Module1::opa_pref_folder.filePath()).text);
        // Done by the test because reopen() restarts only the window. The strings of the other two
        // styles are still empty from SetUp().
        Module1::opa_pref = stored[0];
        Module1::cnc_pref = stored[1];
        reopen();
        // Cleared after the reopening, so that only messages caused by choosing the style are
        // counted.
        answers.log->messages.clear();
        QTest::mouseClick(window->opa_cnc(1), Qt::LeftButton);
        ASSERT_TRUE(window->opa_cnc(1)->isChecked());
        EXPECT_EQ(QStringList({window->opa_dia()->text(), window->s_margin()->text(), window->t_margin()->text(),
                               window->w_margin()->text(), QString::number(window->left_right()->currentIndex()),
                               QString::number(window->top_bottom()->currentIndex())}),
                  c.shown);
        EXPECT_EQ(answers.log->messages.size(), c.refused ? 1 : 0);
        if (c.refused && !answers.log->messages.isEmpty())
            EXPECT_TRUE(answers.log->messages[0].startsWith(
                "The stored REGISTRATION MARKS sizes below cannot be used; the built-in sizes are shown:\nStored settings: "))
                << answers.log->messages[0].toStdString();
        QTest::mouseClick(window->save_opa_button(), Qt::LeftButton);
        // The first line is written in the normal form, and the second comes back character by
        // character.
        EXPECT_EQ(file_text(Module1::opa_pref_folder.filePath()),
                  QString(c.saved) + "\n1,5mm,3mm,13mm,.35mm,1,1\n\n\n");
    }
}

// A "zaduv_format.txt" that could not be read is not written over by "Save".
TEST_F(album_settings, unreadable_defaults_are_reported_and_never_written_over) {
    const QByteArray stored = "co_name~Studio\nWedding*type_format\n";
    for (const unreadable_entry kind : every_unreadable_entry) {
        const unreadable_entry_at placed(defaults_file(), kind, stored);
        ASSERT_TRUE(placed.made()) << entry_name(kind);
        // Cleared before the reopening, because the report made while the window opens is the
        // first message expected.
        answers.log->messages.clear();
        reopen();
        ASSERT_EQ(answers.log->messages.size(), 1) << entry_name(kind);
        EXPECT_TRUE(answers.log->messages[0].startsWith("Unable to read the album defaults")) << entry_name(kind);
        window->co_name()->setText("Other");
        window->save_button()->click();
        ASSERT_EQ(answers.log->messages.size(), 2) << entry_name(kind);
        // The save is refused although the entry might be replaceable: stored values that were not
        // read would be lost.
        EXPECT_TRUE(answers.log->messages[1].startsWith("Unable to save the album defaults")) << entry_name(kind);
        const QFileInfo entry(defaults_file());
        // The entry must not have turned into a plain file. A link is exempt, since isFile() looks
        // through it; its target is compared on the next line.
        EXPECT_FALSE(entry.isFile() && !entry.isSymLink()) << entry_name(kind) << ": replaced by a file";
        if (kind == unreadable_entry::link_to_a_file) EXPECT_EQ(file_text(defaults_file() + ".target"), stored);
        // Removes the file behind the link, so that the next kind starts from an empty place.
        QFile::remove(defaults_file() + ".target");
    }
}

TEST_F(album_settings, a_page_selection_beginning_with_a_means_all) {
    window->opa_cnc(1)->setChecked(true);
    // The first letter decides, in either case: "Abc" becomes "All" as well, while a list of pages
    // stays as typed.
    for (const auto& [typed, shown] : {std::pair{"a", "All"}, std::pair{"Abc", "All"}, std::pair{"1,5-7,10", "1,5-7,10"}}) {
        window->ex_pages()->setText(typed);
        EXPECT_EQ(window->ex_pages()->text(), shown) << typed;
    }
}

TEST_F(album_settings, the_page_selection_is_selected_whole_when_it_gets_the_focus) {
    window->opa_cnc(1)->setChecked(true);
    window->ex_pages()->setText("1,5-7,10");
    window->ex_pages()->deselect();
    // Sent directly, so the test does not depend on the window system giving the focus to a test
    // window.
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(window->ex_pages(), &in);
    // Lets queued work run before the check, in case the selection is made only after the focus
    // event has been handled.
    QApplication::processEvents();
    EXPECT_EQ(window->ex_pages()->selectedText(), "1,5-7,10");
}

// ---- sheet and album sizes, fit in pages ------------------------------------------------------

TEST_F(album_settings, the_sheet_size_decides_the_mark_styles) {
    struct sheet_case {
        const char* width;
        const char* height;
        const char* width_shown;
        bool styles;
    };
    window->opa_cnc(1)->setChecked(true);
    // Both sides must be numbers above zero before the mark styles can be chosen. 8.5in becomes
    // 8.5 x 25.4 = 215.90 and counts as a width.
    for (const sheet_case c : {sheet_case{"210", "297", "210", true}, sheet_case{"210", "", "210", false},
                               sheet_case{"0", "297", "0", false}, sheet_case{"-5", "297", "-5", false},
                               sheet_case{"abc", "297", "abc", false}, sheet_case{"8.5in", "297", "215.90", true}}) {
        window->sh_ht()->setText(c.height);
        window->sh_wd()->setText(c.width);
        EXPECT_EQ(window->sh_wd()->text(), c.width_shown);
        for (int index = 0; index < 5; ++index) EXPECT_EQ(window->opa_cnc(index)->isEnabled(), c.styles) << c.width << "x" << c.height;
        // A new sheet size disables saving the marks even when the size is good, although the
        // style chosen above stays checked.
        EXPECT_FALSE(window->save_opa_button()->isEnabled());
        EXPECT_TRUE(window->opa_cnc(1)->isChecked());
    }
}

TEST_F(album_settings, the_album_size_decides_check_sizes_and_blank_pages) {
    // One side is enough to switch size checking and splitting on. Blank pages need both sides and
    // follow further down.
    window->alb_wd()->setText("300");
    EXPECT_TRUE(window->check_size()->isChecked());
    EXPECT_TRUE(window->check_size()->isEnabled());
    EXPECT_TRUE(window->split_jpeg()->isChecked());
    EXPECT_FALSE(window->blanks()->isEnabled());
    window->alb_ht()->setText("200");
    EXPECT_TRUE(window->blanks()->isEnabled());
    window->blanks()->setCurrentIndex(3);
    window->alb_ht()->setText("250");
    // Changing a side that already has a value must not reset the choice of blank pages.
    EXPECT_EQ(window->blanks()->currentIndex(), 3);
    // Zero on both sides switches size checking off, yet blank pages stay enabled, because that
    // control looks for text and not for a size above zero.
    window->alb_wd()->setText("0");
    window->alb_ht()->setText("0");
    EXPECT_FALSE(window->check_size()->isChecked());
    EXPECT_FALSE(window->check_size()->isEnabled());
    EXPECT_TRUE(window->blanks()->isEnabled());
    window->alb_wd()->clear();
    // Emptying one side resets the choice and disables it. Splitting stays on, since no step here
    // takes it back.
    EXPECT_EQ(window->blanks()->currentIndex(), 0);
    EXPECT_FALSE(window->blanks()->isEnabled());
    EXPECT_TRUE(window->split_jpeg()->isChecked());
}

struct fit_case {
    const char* name;
    // Pages in the album, then the number of sheets typed to start the fitting. The fields from
    // rows onward are the expected results.
    int pages;
    const char* sheets;
    const char* album_width;
    const char* album_height;
    // Entered for both directions.
    const char* gutter;
    const char* desc_margin;
    bool duplex;
    const char* rows;
    const char* columns;
    const char* width_shown;
    const char* height_shown;
};

// 24 pages on 3 sheets make 8 a sheet, 4 rows by 2 columns. With duplex, 2 sheets have 4 sides of
// 6 pages, 3 by 2. The album keeps its proportions: 200 by 150 shrinks to 130.00 by 97.50 or to
// 146.00 by 109.50. With one page a sheet nothing has to shrink.
const fit_case fit_cases[] = {
    {"square_pages", 8, "2", "100", "100", "0", "", false, "4", "2", "99.00", "99.00"},
    {"with_description", 24, "3", "200", "150", "5", "10", false, "4", "2", "130.00", "97.50"},
    {"duplex", 24, "2", "200", "150", "5", "10", true, "3", "2", "146.00", "109.50"},
    {"nothing_to_search", 2, "2", "100", "100", "0", "", false, "1", "1", "100.00", "100.00"},
};

TEST_F(album_settings, fit_in_pages_works_the_album_size_out_from_the_fields) {
    for (const fit_case& c : fit_cases) {
        // Set directly, as no files are listed that could be numbered.
        window->data.pages.total_pages = c.pages;
        // Drops sizes remembered from the turn before, so the fitting starts from the album size
        // entered below.
        window->data.scale_change = false;
        // Emptied before the other fields change, or they would be worked on with the old number
        // of sheets.
        window->fit_page()->clear();
        window->sh_wd()->setText("330");
        window->sh_ht()->setText("480");
        window->alb_wd()->setText(c.album_width);
        window->alb_ht()->setText(c.album_height);
        window->gutter_x()->setText(c.gutter);
        window->gutter_y()->setText(c.gutter);
        window->desc_loc()->setCurrentIndex(0);
        window->desc_margin()->setText(c.desc_margin);
        window->duplex()->setChecked(c.duplex);
        window->one_side()->setChecked(false);
        // Entered last, because this change starts the fitting and reads all the fields above.
        window->fit_page()->setText(c.sheets);
        EXPECT_EQ(window->rows()->text(), c.rows) << c.name;
        EXPECT_EQ(window->columns()->text(), c.columns) << c.name;
        EXPECT_EQ(window->alb_wd()->text(), c.width_shown) << c.name;
        EXPECT_EQ(window->alb_ht()->text(), c.height_shown) << c.name;
        EXPECT_EQ(window->Label38()->text(), "Pages") << c.name;
    }
}

TEST_F(album_settings, each_number_of_sheets_is_fitted_from_the_remembered_sizes) {
    window->data.pages.total_pages = 8;
    window->sh_wd()->setText("330");
    window->sh_ht()->setText("480");
    window->alb_wd()->setText("100");
    window->alb_ht()->setText("100");
    window->fit_page()->clear();
    window->fit_page()->setFocus();
    // The focus event makes the window remember the album size as it stands, which scale_change
    // shows. It is sent directly because setFocus() alone may not deliver it in a test.
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(window->fit_page(), &focus);
    EXPECT_TRUE(window->data.scale_change);
    window->fit_page()->setText("1");
    EXPECT_EQ(window->Label38()->text(), "Page");
    window->fit_page()->setText("2");
    // Worked out from the remembered 100 and not from the result for one sheet. Otherwise each
    // number tried would shrink the album further.
    EXPECT_EQ(window->alb_wd()->text(), "99.00");
    window->fit_page()->clear();
    // An empty number brings back the text as it was typed, without added decimals.
    EXPECT_EQ(window->alb_wd()->text(), "100");
    EXPECT_EQ(window->Label38()->text(), "Pages");
}

TEST_F(album_settings, auto_fit_needs_rows_and_columns_and_centre_image_moves_the_description) {
    window->rows()->setText("2");
    window->columns()->clear();
    window->auto_fit()->setChecked(true);
    // The box unchecks itself when a count is missing, so its state cannot claim a fit that was
    // not made.
    EXPECT_FALSE(window->auto_fit()->isChecked());
    EXPECT_EQ(answers.log->messages, QStringList({"Rows and Columns must be specified"}));
    window->columns()->setText("3");
    window->auto_fit()->setChecked(true);
    EXPECT_TRUE(window->auto_fit()->isChecked());

    window->desc_loc()->setCurrentIndex(3);
    window->centre_image()->setChecked(true);
    EXPECT_EQ(window->desc_loc()->currentIndex(), 3);
    // Unchecked so that checking it again is a change. Place 3 was allowed to stay with a centred
    // image, while place 1 is moved to 2.
    window->centre_image()->setChecked(false);
    window->desc_loc()->setCurrentIndex(1);
    window->centre_image()->setChecked(true);
    EXPECT_EQ(window->desc_loc()->currentIndex(), 2);
}

// ---- folders and the cancel button --------------------------------------------------------------

TEST_F(album_settings, output_choices_keep_field_and_job_folder_equal) {
    // In the platform's own separators, the form in which the window shows folders.
    const QString desktop = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    window->output(1)->setChecked(true);
    EXPECT_EQ(window->output_folder_name()->text(), desktop);
    EXPECT_EQ(window->data.m_output_folder_name, desktop);
    window->output(2)->setChecked(true);
    // Choosing a custom folder keeps the previous one until a folder is picked.
    EXPECT_EQ(window->data.m_output_folder_name, desktop);
    window->output(0)->setChecked(true);
    // The default choice stores no folder, in the field and in the job data alike.
    EXPECT_EQ(window->output_folder_name()->text(), "");
    EXPECT_EQ(window->data.m_output_folder_name, "");
    window->PushButton23()->click();
    EXPECT_TRUE(window->data.handover.cancel_job);
}

TEST_F(album_settings, a_cancelled_custom_folder_falls_back_to_the_default_folder) {
    // Going through the desktop choice gives the custom folder dialog a folder to start from.
    window->output(1)->setChecked(true);
    window->output(2)->setChecked(true);
    QStringList titles;
    QString answer;
    // Captures by reference: changing answer later changes what the next dialog returns, and the
    // titles of all dialogs collect in one list. An empty answer means Cancel.
    album_file_dialogs::folder = [&](QWidget*, const QString& title, const QString& start) {
        titles << title + " at " + start;
        return answer;
    };
    // Read before the press, since cancelling empties the field.
    const QString desktop = window->output_folder_name()->text();
    QTest::mousePress(window->output_folder_name(), Qt::LeftButton);
    EXPECT_EQ(titles, QStringList({"Select Destination Folder for PDF at " + QDir::fromNativeSeparators(desktop)}));
    EXPECT_TRUE(window->output(0)->isChecked());
    EXPECT_EQ(window->data.m_output_folder_name, "");

    QTest::mousePress(window->output_folder_name(), Qt::LeftButton);
    // The count is still 1: with the default folder chosen, pressing the field opens no dialog.
    EXPECT_EQ(titles.size(), 1);

    answer = folder();
    QTest::mousePress(window->print_folder_name(), Qt::LeftButton);
    // The print folder dialog starts at the folder the window used last, not at the output folder.
    EXPECT_EQ(titles.last(), "Select Print Folder for PDF at " + window->data.last_folder);
    EXPECT_EQ(window->data.m_print_folder_name, QDir::toNativeSeparators(folder()));
    EXPECT_EQ(window->print_folder_name()->text(), window->data.m_print_folder_name);
    answer.clear();
    QTest::mousePress(window->print_folder_name(), Qt::LeftButton);
    // Cancelling drops the folder that was picked before.
    EXPECT_EQ(window->data.m_print_folder_name, "");
}

// ---- default pages --------------------------------------------------------------------------

// The next file dialog answers with path; empty for Cancel.
void choose_in_dialog(const QString& path) {
    // The path is copied into the function, which is called long after this helper has returned.
    // Opening and saving get the same answer, so import and export tests can share it.
    const auto answer = [path](QWidget*, const QString&, const QString&) { return path; };
    album_file_dialogs::open_file = answer;
    album_file_dialogs::save_file = answer;
}

TEST_F(album_settings, default_pages_are_copied_into_default_jpegs_with_the_replace_question) {
    QDir(folder()).mkpath("default_jpegs");
    QDir(folder()).mkpath("mine");
    QDir(folder()).mkpath("theirs");
    Module1::default_jpegs_folder = QFileInfo(folder() + "/default_jpegs");
    // Two pictures with the same file name in different folders, so the second copy meets the
    // first. Their sizes differ, which tells the two apart afterwards.
    const QString first = folder() + "/mine/cover.jpg";
    const QString second = folder() + "/theirs/cover.jpg";
    ASSERT_TRUE(QImage(QSize(1920, 1080), QImage::Format_RGB32).save(first, "JPEG"));
    QImage red(QSize(4000, 3000), QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(second, "JPEG"));
    const QString copy = folder() + "/default_jpegs/cover.jpg";

    choose_in_dialog(first);
    window->default_front()->click();
    EXPECT_EQ(Module1::default_file_front.filePath(), copy);
    EXPECT_EQ(QImage(copy).size(), QSize(1920, 1080));
    // The 216 by 144 box is filled across: 1080 x 216 / 1920 = 121.5, which the canvas takes as
    // 121 whole pixels.
    EXPECT_EQ(window->default_canvas_front()->size(), QSize(216, 121));
    EXPECT_TRUE(window->save_button()->isEnabled());

    struct replace_case {
        bool answer;
        QSize kept;
    };
    // "No" first: the old copy stays and the back page gets no file. "Yes" then replaces the copy,
    // which the front page uses as well.
    for (const replace_case c : {replace_case{false, {1920, 1080}}, replace_case{true, {4000, 3000}}}) {
        answers.log->answers = {c.answer};
        choose_in_dialog(second);
        window->default_back()->click();
        // Taken off the list, so that each later check sees the question asked since.
        EXPECT_EQ(answers.log->questions.takeLast(), "Replace existing default file ?");
        EXPECT_EQ(QImage(copy).size(), c.kept);
        EXPECT_EQ(Module1::default_file_back.filePath(), c.answer ? copy : QString());
    }
    EXPECT_EQ(window->default_canvas_back()->size(), QSize(192, 144));

    // Saving disables the button, so the check after the refused removal can show that nothing was
    // marked as changed.
    window->save_button()->click();
    answers.log->answers = {false};
    // An empty path stands for Cancel, which the window takes as an offer to remove the file.
    choose_in_dialog({});
    window->default_front()->click();
    EXPECT_EQ(answers.log->questions.takeLast(), "Remove Front Default File ?");
    EXPECT_EQ(Module1::default_file_front.filePath(), copy);
    EXPECT_FALSE(window->save_button()->isEnabled());

    answers.log->answers = {true};
    window->PushButton18()->click();
    EXPECT_EQ(answers.log->questions.takeLast(), "Delete all Default Jpegs ?");
    EXPECT_TRUE(QDir(folder() + "/default_jpegs").isEmpty());
    EXPECT_FALSE(window->save_button()->isEnabled());
    // Deleting writes the defaults file at once. The file names no longer point to deleted
    // pictures, and nothing is left for Save to do.
    EXPECT_TRUE(file_text(defaults_file()).contains("default_file_front~\n"));
}

TEST_F(album_settings, no_to_deleting_the_default_pages_changes_nothing) {
    store_text(defaults_file(), "co_name~A\n");
    // The folder to be emptied is the one holding the defaults file, so a deletion despite the
    // "No" would take that file away.
    Module1::default_jpegs_folder = QFileInfo(folder());
    answers.log->answers = {false};
    window->PushButton18()->click();
    EXPECT_TRUE(QFileInfo::exists(defaults_file()));
    EXPECT_EQ(file_text(defaults_file()), "co_name~A\n");
}

TEST(default_page_preview, fits_the_picture_into_the_box) {
    // The smaller of 216 / width and 144 / height scales both sides. For 1920 by 1080 that is
    // 0.1125, giving 216 by 121.5. For 2000 by 3000 the height decides with 0.048, giving 96 by
    // 144.
    EXPECT_EQ(fitted_preview_size({1920, 1080}), QSizeF(216, 121.5));
    EXPECT_EQ(fitted_preview_size({6000, 4000}), QSizeF(216, 144));
    EXPECT_EQ(fitted_preview_size({4000, 3000}), QSizeF(192, 144));
    EXPECT_EQ(fitted_preview_size({2000, 3000}), QSizeF(96, 144));
}

// ---- name lists ---------------------------------------------------------------------------

TEST_F(album_settings, names_move_with_their_selection) {
    QTableWidget* list = window->substrate_list();
    list->setRowCount(0);
    for (const char* name : {"A", "B", "C"}) add_row(list, name);
    // Disabled by hand, so that the next checks show whether a press counts as an edit. Adding the
    // rows is not part of what is tested.
    window->save_button()->setEnabled(false);
    window->UpDownArrows2()->up_button()->click();
    EXPECT_FALSE(window->save_button()->isEnabled());
    list->selectRow(2);
    window->UpDownArrows2()->up_button()->click();
    window->UpDownArrows2()->up_button()->click();
    // One press more than there are rows above "C". The last one has to do nothing.
    window->UpDownArrows2()->up_button()->click();
    EXPECT_EQ(names_in_list(list), QStringList({"C", "A", "B"}));
    EXPECT_TRUE(window->save_button()->isEnabled());
    // Works on the selection, which has followed "C" to the top.
    window->PushButton12()->click();
    EXPECT_EQ(names_in_list(list), QStringList({"A", "B"}));
    window->PushButton11()->click();
    EXPECT_EQ(names_in_list(list), QStringList({"A", "B", ""}));
    // The pickers are not touched by edits in the list. They change when the names are saved.
    EXPECT_EQ(window->substrate_picker()->count(), 0);
}

enum class list_press { add, remove, edit, up, down };

struct list_case {
    const char* name;
    QStringList rows;
    int selected;  // -1: none
    list_press press;
    QStringList rows_after;
    // -1 means that no row is selected, and -2 that the selection is not checked.
    int selected_after;
    int editor_row;  // -1: no editor open
    bool save_enabled;
};

void PrintTo(const list_case& c, std::ostream* os) { *os << c.name; }

// Adding leaves the selection where it was, on row 1, while the editor opens in the new row 5.
// Opening an editor already enables Save, whether or not the text changes. Moves past either end
// and presses without a selection leave Save disabled.
const list_case list_cases[] = {
    {"add_to_empty_list", {}, -1, list_press::add, {""}, -1, 0, true},
    {"add_edits_the_new_last_row", {"A", "B", "C", "D", "E"}, 1, list_press::add, {"A", "B", "C", "D", "E", ""}, 1, 5, true},
    {"remove_without_selection", {"A", "B"}, -1, list_press::remove, {"A", "B"}, -1, -1, false},
    {"edit_without_selection", {"A", "B"}, -1, list_press::edit, {"A", "B"}, -1, -1, false},
    {"remove_the_selected_row", {"A", "B", "C"}, 1, list_press::remove, {"A", "C"}, -2, -1, true},
    {"edit_the_selected_row", {"A", "B", "C"}, 1, list_press::edit, {"A", "B", "C"}, 1, 1, true},
    {"up_from_the_first_row", {"A", "B", "C"}, 0, list_press::up, {"A", "B", "C"}, 0, -1, false},
    {"down_from_the_last_row", {"A", "B", "C"}, 2, list_press::down, {"A", "B", "C"}, 2, -1, false},
    {"up_without_selection", {"A", "B", "C"}, -1, list_press::up, {"A", "B", "C"}, -1, -1, false},
    {"down_without_selection", {"A", "B", "C"}, -1, list_press::down, {"A", "B", "C"}, -1, -1, false},
    {"up_on_one_row", {"A"}, 0, list_press::up, {"A"}, 0, -1, false},
    {"down_on_one_row", {"A"}, 0, list_press::down, {"A"}, 0, -1, false},
    {"down_moves_the_name_and_its_selection", {"A", "B", "C"}, 0, list_press::down, {"B", "A", "C"}, 1, -1, true},
};

class album_name_list : public album_settings, public ::testing::WithParamInterface<list_case> {
protected:
    // Finds the button that does the same job for either list, so that one test body covers both.
    QAbstractButton* button(bool substrate, list_press press) const {
        up_down_arrows* arrows = substrate ? window->UpDownArrows2() : window->UpDownArrows3();
        switch (press) {
            case list_press::add: return substrate ? window->PushButton11() : window->PushButton13();
            case list_press::remove: return substrate ? window->PushButton12() : window->PushButton14();
            case list_press::edit: return substrate ? window->PushButton15() : window->PushButton16();
            case list_press::up: return arrows->up_button();
            case list_press::down: return arrows->down_button();
        }
        // Every value of list_press returns above. This line serves the compiler, which cannot
        // rule out other values.
        return nullptr;
    }
};

// Each list's own buttons act on it alone, and never on the names that jobs read.
TEST_P(album_name_list, buttons_act_on_their_own_list) {
    const list_case& c = GetParam();
    for (const bool substrate : {true, false}) {
        SCOPED_TRACE(substrate ? "substrate" : "lamination");
        QTableWidget* list = substrate ? window->substrate_list() : window->lamination_list();
        QTableWidget* other = substrate ? window->lamination_list() : window->substrate_list();
        // Both lists get the same rows, so a button wired to the wrong list would show as a change
        // in the other one.
        for (QTableWidget* each : {list, other}) {
            each->setRowCount(0);
            for (const QString& name : c.rows) add_row(each, name);
        }
        // Taken before the press. The names that jobs read must be the same afterwards.
        const QStringList paper = window->data.paper, lamination = window->data.lamination;
        list->clearSelection();
        if (c.selected >= 0) list->selectRow(c.selected);
        // Set after filling and selecting, so that the state checked later comes from the press
        // alone.
        window->save_button()->setEnabled(false);

        button(substrate, c.press)->click();

        EXPECT_EQ(names_in_list(list), c.rows_after);
        EXPECT_EQ(names_in_list(other), c.rows);
        if (c.selected_after != -2) {
            const QModelIndexList selected = list->selectionModel()->selectedRows();
            EXPECT_EQ(selected.isEmpty() ? -1 : selected.first().row(), c.selected_after);
        }
        // A cell has an index widget while its editor is open. Looking at all rows proves that the
        // editor is in the expected row and in no other.
        for (int row = 0; row < list->rowCount(); ++row)
            EXPECT_EQ(list->indexWidget(list->model()->index(row, 0)) != nullptr, row == c.editor_row) << "row " << row;
        EXPECT_EQ(window->save_button()->isEnabled(), c.save_enabled);
        EXPECT_EQ(window->data.paper, paper);
        EXPECT_EQ(window->data.lamination, lamination);
    }
}

INSTANTIATE_TEST_SUITE_P(presses, album_name_list, ::testing::ValuesIn(list_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(album_settings, pickers_offer_the_edited_names_only_after_save) {
    fill_defaults();
    window->save_button()->click();
    QTableWidget* list = window->substrate_list();
    list->selectRow(1);
    // Puts "Matt" above "Gloss". The next press adds an empty row 2 with its editor open.
    window->UpDownArrows2()->up_button()->click();
    window->PushButton11()->click();
    const auto offered = [this] {
        QStringList names;
        for (int row = 0; row < window->substrate_picker()->count(); ++row) names << window->substrate_picker()->itemText(row);
        return names;
    };
    // Neither the move nor the new row may show in the picker yet.
    EXPECT_EQ(offered(), QStringList({"Gloss", "Matt"}));
    EXPECT_EQ(window->data.paper, QStringList({"Gloss", "Matt"}));
    auto* editor = qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(2, 0)));
    ASSERT_NE(editor, nullptr);
    editor->setText("Gloss");  // a name may stand twice
    // Commits the text by hand, as leaving the editor would do.
    emit list->itemDelegate()->commitData(editor);
    window->save_button()->click();
    EXPECT_EQ(offered(), QStringList({"Matt", "Gloss", "Gloss"}));
    EXPECT_EQ(window->data.paper, QStringList({"Matt", "Gloss", "Gloss"}));
}

// ---- description and font ---------------------------------------------------------------------

TEST_F(album_settings, clear_empties_the_description_only_after_yes) {
    struct clear_case { bool yes; const char* desc; const char* margin; const char* place; };
    // "No" must keep all three values. "Yes" empties the text and its margin and puts the place
    // back to the first entry, since a margin without a description would only take up room.
    for (const auto& [yes, desc, margin, place] :
         {clear_case{false, "a^b", "5.00", "At Top & Bottom"}, clear_case{true, "", "", "At Bottom"}}) {
        window->desc()->setText("a^b");
        window->desc_margin()->setText("5.00");
        window->desc_loc()->setCurrentText("At Top & Bottom");
        answers.log->answers = {yes};
        window->PushButton21()->click();
        EXPECT_EQ(answers.log->questions.takeLast(), "Delete all descriptions ?");
        EXPECT_EQ(window->desc()->text(), desc) << yes;
        EXPECT_EQ(window->desc_margin()->text(), margin) << yes;
        EXPECT_EQ(window->desc_loc()->currentText(), place) << yes;
    }
}

TEST_F(album_settings, the_description_margin_follows_the_font_size) {
    struct margin_case {
        const char* unit;
        const char* size;
        const char* margin;
    };
    window->desc()->setText("a^^^^^^^^");
    // A change of the font size alone sets the margin, in the unit in force: 8 gives 5.00 mm, 24
    // gives 13.00 mm and 0 still leaves 2.00 mm. A negative size is carried through rather than
    // refused.
    for (const margin_case c : {margin_case{"mm", "0", "2.00"}, margin_case{"mm", "8", "5.00"}, margin_case{"mm", "24", "13.00"},
                                margin_case{"in", "14", "0.31"}, margin_case{"cm", "18", "1.00"}, margin_case{"mm", "-10", "-3.00"}}) {
        Module1::pref_unit = c.unit;
        window->font_size()->setText(c.size);
        EXPECT_EQ(window->desc_margin()->text(), c.margin) << c.size << " " << c.unit;
    }
    Module1::pref_unit = "mm";
    window->desc_margin()->setText("5.00");
    // Editing a description that is already there must not replace a margin typed by hand.
    window->desc()->setText("b^^^^^^^^");
    EXPECT_EQ(window->desc_margin()->text(), "5.00");
    window->desc_loc()->setCurrentIndex(2);
    // One reply for each of the two presses: the first is refused and changes nothing, the second
    // clears.
    answers.log->answers = {false, true};
    window->PushButton21()->click();
    EXPECT_EQ(window->desc()->text(), "b^^^^^^^^");
    window->PushButton21()->click();
    EXPECT_EQ(window->desc()->text(), "");
    EXPECT_EQ(window->desc_margin()->text(), "");
    EXPECT_EQ(window->desc_loc()->currentIndex(), 0);
}

TEST_F(album_settings, the_font_choice_is_the_program_font_and_edit_turns_over) {
    Module1::fonts = {"Sans", "Courier"};
    // The window fills its font list while it opens, so the longer list needs a new window.
    reopen();
    EXPECT_EQ(Module1::default_font, "Sans");
    window->font_name()->setCurrentIndex(1);
    // The choice takes effect at once for the whole program, without Save.
    EXPECT_EQ(Module1::default_font, "Courier");
    EXPECT_FALSE(window->edit_mode());
    window->edit_button()->click();
    EXPECT_TRUE(window->edit_mode());
    window->edit_button()->click();
    EXPECT_FALSE(window->edit_mode());
}

// ---- export and import --------------------------------------------------------------------

TEST_F(album_settings, an_export_imports_back_and_the_pickers_keep_a_selection) {
    fill_defaults();
    Module1::zaduv_format_val = {"Wedding*type_format"};
    const QString exported = folder() + "/album.txt";
    choose_in_dialog(exported);
    window->export_button()->click();
    // Twelve of the lines a save would write: the fourteen defaults without the logo and the two
    // default page files, plus the template.
    EXPECT_EQ(file_text(exported).count('\n'), 12);
    EXPECT_TRUE(file_text(exported).startsWith("co_name~Vintrel Print\ndp_textf~"));
    EXPECT_EQ(window->substrate_picker()->currentText(), "Gloss");
    // Exporting refreshes the pickers but must not create the window's own defaults file.
    EXPECT_FALSE(QFileInfo::exists(defaults_file()));

    window->co_name()->setText("Other");
    window->substrate_list()->setRowCount(0);
    Module1::zaduv_format_val.clear();
    // Saving the changed values first disables the button and puts "Other" into the file. The
    // import can then be seen to change the window and leave that file alone.
    window->save_button()->click();
    choose_in_dialog(exported);
    window->import_button()->click();
    EXPECT_EQ(window->co_name()->text(), "Vintrel Print");
    EXPECT_EQ(window->data.paper, QStringList({"Gloss", "Matt"}));
    EXPECT_EQ(Module1::zaduv_format_name, QStringList({"Wedding"}));
    // The imported values are not stored yet, so Save has to be on offer.
    EXPECT_TRUE(window->save_button()->isEnabled());
    EXPECT_TRUE(file_text(defaults_file()).startsWith("co_name~Other\n"));
}

// A file written by this version and extended by an older one, or by hand, holds both the current
// front page keys and the older ones: the current key wins wherever it stands, in the file and in
// an import, and "Save" keeps its value.
TEST_F(album_settings, the_current_default_page_keys_win_over_the_older_ones_wherever_they_stand) {
    // The same values with the older keys last and then first. If the later line simply won, one
    // of the two would fail.
    const char* const stored[] = {
        "co_name~Studio\ndp_textf~New front\ndp_sizef~14\ndp_text~Old front\ndp_text_size~9\n",
        "co_name~Studio\ndp_text~Old front\ndp_text_size~9\ndp_textf~New front\ndp_sizef~14\n",
    };
    for (const char* text : stored) {
        SCOPED_TRACE(text);
        store_text(defaults_file(), text);
        reopen();
        EXPECT_EQ(window->dp_textf()->text(), "New front");
        EXPECT_EQ(window->dp_sizef()->text(), "14");
        QTest::keyClicks(window->co_name(), " B");
        QTest::mouseClick(window->save_button(), Qt::LeftButton);
        const QString saved = file_text(defaults_file());
        EXPECT_TRUE(saved.contains("dp_textf~New front\ndp_sizef~14\n")) << saved.toStdString();

        const QString path = folder() + "/import.txt";
        store_text(path, text);
        // Replaces the text loaded above, so that the value checked after the import can only come
        // from the imported file.
        window->dp_textf()->setText("Kept front");
        choose_in_dialog(path);
        QTest::mouseClick(window->import_button(), Qt::LeftButton);
        EXPECT_EQ(window->dp_textf()->text(), "New front");
        EXPECT_EQ(window->dp_sizef()->text(), "14");
    }
    EXPECT_TRUE(answers.log->messages.isEmpty()) << answers.log->messages.join('\n').toStdString();
}

// What the imported text holds, what the two fields must show afterwards and whether the import is
// refused with a message.
struct import_case {
    const char* name;
    const char* text;
    const char* co_name;
    const char* dp_textf;
    bool reported;
};

void PrintTo(const import_case& c, std::ostream* os) { *os << c.name; }

// The letter has no line in the form of a default or a template, so it is refused as a whole. In
// the last case the path of a default page is passed over and the rest is still imported.
const import_case import_cases[] = {
    {"older_keys", "dp_text~Old front\ndp_text_size~11\nWedding*type_format\n", "Kept", "Old front", false},
    {"foreign_file", "Dear customer,\nthank you.\n", "Kept", "Kept front", true},
    {"default_pages_skipped", "default_file_front~/nowhere.jpg\nco_name~New\n", "New", "Kept front", false},
};

class album_import : public album_settings, public ::testing::WithParamInterface<import_case> {};

TEST_P(album_import, the_file_is_judged_whole_before_anything_changes) {
    const import_case c = GetParam();
    window->co_name()->setText("Kept");
    window->dp_textf()->setText("Kept front");
    // The names and the values are set together, as the window keeps them.
    Module1::zaduv_format_val = {"Party*type_format"};
    Module1::zaduv_format_name = {"Party"};
    const QString path = folder() + "/import.txt";
    store_text(path, c.text);
    choose_in_dialog(path);
    window->import_button()->click();
    EXPECT_EQ(window->co_name()->text(), c.co_name);
    EXPECT_EQ(window->dp_textf()->text(), c.dp_textf);
    EXPECT_EQ(answers.log->messages.size(), c.reported ? 1 : 0);
    // An accepted import replaces the stored templates, even when it brings none. A refused one
    // leaves "Party" in place.
    EXPECT_EQ(Module1::zaduv_format_name.contains("Party"), c.reported);
    EXPECT_EQ(Module1::default_file_front.filePath(), "");
}

// A FIFO or a folder picked in the import dialog is refused with the reason, without waiting on it,
// and the window keeps its values.
TEST_F(album_settings, an_import_from_anything_but_a_file_is_refused_and_changes_nothing) {
    for (const unreadable_entry kind : {unreadable_entry::fifo, unreadable_entry::folder}) {
        SCOPED_TRACE(entry_name(kind));
        answers.log->messages.clear();
        window->co_name()->setText("Kept");
        const QString path = folder() + "/import.txt";
        const unreadable_entry_at placed(path, kind);
        ASSERT_TRUE(placed.made());
        // The dialog is answered with the path even though no regular file is there. The import
        // itself has to notice that before it reads, since opening a FIFO can wait for a writer.
        choose_in_dialog(path);
        QTest::mouseClick(window->import_button(), Qt::LeftButton);
        EXPECT_EQ(window->co_name()->text(), "Kept");
        ASSERT_EQ(answers.log->messages.size(), 1);
        EXPECT_TRUE(answers.log->messages[0].startsWith("Unable to import ")) << answers.log->messages[0].toStdString();
    }
}

// The case names become the names of the runs.
INSTANTIATE_TEST_SUITE_P(files, album_import, ::testing::ValuesIn(import_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- files from other machines -------------------------------------------------------------

QByteArray raw_bytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives no bytes and no error, so callers compare the content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the bytes unchanged, without a text conversion. The file is closed when this returns, so
// it can be read right afterwards.
void store_bytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// What a save may never write: a replacement character or a NUL.
void expect_no_damage(const QByteArray& saved) {
    // The three bytes are U+FFFD in UTF-8, which decoders put in place of bytes they cannot read.
    EXPECT_FALSE(saved.contains("\xEF\xBF\xBD")) << saved.toStdString();
    EXPECT_FALSE(saved.contains('\0')) << saved.toStdString();
}

// " GmbH" typed after the company name "Müller Fotobücher" read from another machine's file, then
// "Save": the file as saved, whose first line holds every letter in UTF-8.
QByteArray saved_with_gmbh_typed(image_pdf* window) {
    // Moves the cursor to the end without selecting, so the typed text is added and does not
    // replace the name.
    window->co_name()->end(false);
    QTest::keyClicks(window->co_name(), " GmbH");
    QTest::mouseClick(window->save_button(), Qt::LeftButton);
    const QByteArray saved = raw_bytes(Module1::zaduv_formats_folder.filePath());
    // The literal is split before "cher" because a hex escape takes in all hex digits that follow,
    // and "c" is one of them.
    EXPECT_TRUE(saved.startsWith("co_name~M\xC3\xBCller Fotob\xC3\xBC" "cher GmbH\n")) << saved.toStdString();
    return saved;
}

// Runs its tests once for each encoding in every_file_encoding.
class album_settings_encoding : public album_settings, public ::testing::WithParamInterface<file_encoding> {};

// "zaduv_format.txt" saved by another machine's editor: the window shows what it holds, and
// "Save" writes it back in UTF-8 with nothing lost.
TEST_P(album_settings_encoding, the_defaults_file_is_read_as_written_and_saved_back_whole) {
    // Lines end in carriage return and line feed here, as another machine's editor may write them.
    // The reading has to drop both.
    store_bytes(defaults_file(), encoded(QStringLiteral("co_name~M\u00FCller Fotob\u00FCcher\r\n"
                                                        "substrate~Gl\u00E4nzend^Matt\r\n"
                                                        "F\u00EAte*type_format\r\n"
                                                        "F\u00EAte*sh_wd*210.00mm\r\n"),
                                         GetParam()));
    reopen();
    EXPECT_TRUE(answers.log->messages.isEmpty()) << answers.log->messages.join("|").toStdString();
    EXPECT_EQ(window->co_name()->text(), QStringLiteral("M\u00FCller Fotob\u00FCcher"));
    EXPECT_EQ(names_in_list(window->substrate_list()), QStringList({QStringLiteral("Gl\u00E4nzend"), "Matt"}));
    ASSERT_EQ(window->set_names()->count(), 2);
    EXPECT_EQ(window->set_names()->itemText(1), QStringLiteral("F\u00EAte"));
    window->set_names()->setCurrentIndex(1);
    // Choosing the template fills the sheet width, which shows that its second line was joined to
    // the right name.
    EXPECT_EQ(field("sh_wd")->text(), "210.00");

    const QByteArray saved = saved_with_gmbh_typed(window);
    EXPECT_TRUE(saved.contains("\nsubstrate~Gl\xC3\xA4nzend^Matt\n")) << saved.toStdString();
    // The line ends have become plain line feeds. The carriage return left is the one that joins
    // the two parts of the template.
    EXPECT_TRUE(saved.endsWith("\nF\xC3\xAAte*type_format\rF\xC3\xAAte*sh_wd*210.00mm\n")) << saved.toStdString();
    expect_no_damage(saved);
}

// An exported defaults file opened and saved again in another encoding imports as exported.
TEST_P(album_settings_encoding, an_export_saved_in_another_encoding_imports_as_exported) {
    fill_defaults();
    window->co_name()->setText(QStringLiteral("M\u00FCller Fotob\u00FCcher"));
    window->substrate_list()->setRowCount(0);
    add_row(window->substrate_list(), QStringLiteral("Gl\u00E4nzend"));
    add_row(window->substrate_list(), "Matt");
    Module1::zaduv_format_val = {QStringLiteral("F\u00EAte*type_format")};
    const QString exported = folder() + "/album.txt";
    choose_in_dialog(exported);
    QTest::mouseClick(window->export_button(), Qt::LeftButton);
    const QByteArray utf8 = raw_bytes(exported);
    // The export itself is UTF-8. That is asserted because the next line decodes it before writing
    // it in the other encoding.
    ASSERT_TRUE(utf8.startsWith("co_name~M\xC3\xBCller Fotob\xC3\xBC" "cher\n")) << utf8.toStdString();
    store_bytes(exported, encoded(QString::fromUtf8(utf8), GetParam()));

    // Clears what the export holds from the window and from Module1, so the values checked below
    // must come from the file.
    window->co_name()->setText("Other");
    window->substrate_list()->setRowCount(0);
    Module1::zaduv_format_val.clear();
    Module1::zaduv_format_name.clear();
    // The dialog still answers with the exported path set above.
    QTest::mouseClick(window->import_button(), Qt::LeftButton);
    EXPECT_TRUE(answers.log->messages.isEmpty()) << answers.log->messages.join("|").toStdString();
    EXPECT_EQ(window->co_name()->text(), QStringLiteral("M\u00FCller Fotob\u00FCcher"));
    EXPECT_EQ(window->data.paper, QStringList({QStringLiteral("Gl\u00E4nzend"), "Matt"}));
    EXPECT_EQ(Module1::zaduv_format_name, QStringList({QStringLiteral("F\u00EAte")}));
    const QByteArray saved = saved_with_gmbh_typed(window);
    EXPECT_TRUE(saved.contains("\nsubstrate~Gl\xC3\xA4nzend^Matt\n")) << saved.toStdString();
    expect_no_damage(saved);
}

INSTANTIATE_TEST_SUITE_P(encodings, album_settings_encoding, ::testing::ValuesIn(every_file_encoding),
                         [](const auto& info) { return std::string(encoding_name(info.param)); });

// A file saved in UTF-8 with its mark and added to in "ANSI" is read as Windows-1252 without the
// mark: the first line keeps its key, and "Save" writes every letter back in UTF-8.
TEST_F(album_settings, a_utf8_mark_before_windows_1252_text_is_no_part_of_the_first_line) {
    // The mark announces UTF-8, but the single bytes FC and EA are not valid in it. Read as
    // Windows-1252 they are the u with two dots and the e with a circumflex.
    store_bytes(defaults_file(), "\xEF\xBB\xBF" "co_name~M\xFCller Fotob\xFC" "cher\r\nF\xEAte*type_format\r\n");
    reopen();
    EXPECT_TRUE(answers.log->messages.isEmpty()) << answers.log->messages.join("|").toStdString();
    EXPECT_EQ(window->co_name()->text(), QStringLiteral("M\u00FCller Fotob\u00FCcher"));
    EXPECT_EQ(Module1::zaduv_format_name, QStringList({QStringLiteral("F\u00EAte")}));
    const QByteArray saved = saved_with_gmbh_typed(window);
    EXPECT_TRUE(saved.endsWith("\nF\xC3\xAAte*type_format\n")) << saved.toStdString();
}

// An imported file's lines holding a control character are skipped and named; the rest is
// imported and "Save" writes nothing of them. A replacement character is text, imported and saved
// as stored.
TEST_F(album_settings, imported_lines_holding_no_text_are_skipped_reported_and_never_saved) {
    window->co_name()->setText("Kept");
    const QString path = folder() + "/import.txt";
    const char lines[] = "co_name~Studio\x02 Nord\ndp_textf~Front\nsubstrate~Gloss^M\xEF\xBF\xBD" "tt\n"
                         "lamination~Soft\nDesc~\x1b[2J\nWedding*type_format\nWedding*rows*2\x7f\n";
    // One less than the array's size leaves out the NUL that ends the literal. It would otherwise
    // be a control character in the file.
    store_bytes(path, QByteArray(lines, sizeof lines - 1));
    choose_in_dialog(path);
    QTest::mouseClick(window->import_button(), Qt::LeftButton);
    EXPECT_EQ(answers.log->messages,
              QStringList({QStringLiteral("Lines 1, 5, 7 of %1 could not be read and were skipped.").arg(path)}));
    // The skipped line changes nothing, so the field keeps what it held before the import.
    EXPECT_EQ(window->co_name()->text(), "Kept");
    EXPECT_EQ(window->dp_textf()->text(), "Front");
    EXPECT_EQ(names_in_list(window->substrate_list()), QStringList({"Gloss", QStringLiteral("M\uFFFDtt")}));
    EXPECT_EQ(window->data.lamination, QStringList({"Soft"}));
    // The template is taken with the one line that could be read, without the damaged second line.
    EXPECT_EQ(Module1::zaduv_format_val, QStringList({"Wedding*type_format"}));
    QTest::mouseClick(window->save_button(), Qt::LeftButton);
    const QByteArray saved = raw_bytes(defaults_file());
    EXPECT_TRUE(saved.startsWith("co_name~Kept\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\ndp_textf~Front\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\nsubstrate~Gloss^M\xEF\xBF\xBDtt\nlamination~Soft\n")) << saved.toStdString();
    EXPECT_TRUE(saved.endsWith("\nWedding*type_format\n")) << saved.toStdString();
    EXPECT_FALSE(saved.contains('\0')) << saved.toStdString();
    EXPECT_FALSE(saved.contains('\x1b')) << saved.toStdString();
    EXPECT_FALSE(saved.contains('\x7f')) << saved.toStdString();
}

// A picture chosen in the import dialog, or an export with a photo joined to it, holds no text:
// the import says so and changes nothing, and none of it becomes a template.
TEST_F(album_settings, an_import_of_bytes_that_are_no_text_changes_nothing) {
    fill_defaults();
    Module1::zaduv_format_val = {"Wedding*type_format"};
    const QString exported = folder() + "/album.txt";
    choose_in_dialog(exported);
    QTest::mouseClick(window->export_button(), Qt::LeftButton);
    const QByteArray jpeg = plain_jpeg({64, 48}, 300, true);
    const QByteArray export_text = raw_bytes(exported);
    ASSERT_FALSE(export_text.isEmpty());
    // The second content begins with lines that could be imported. It must be refused too, so the
    // bytes have to be checked to the end before a value is taken.
    for (const QByteArray& stored : {jpeg, export_text + jpeg}) {
        window->co_name()->setText("Kept");
        // Set anew in each turn, so that a template taken from the first content would not go
        // unnoticed in the second.
        Module1::zaduv_format_name = {"Party"};
        Module1::zaduv_format_val = {"Party*type_format"};
        const QString path = folder() + "/import.txt";
        store_bytes(path, stored);
        answers.log->messages.clear();
        choose_in_dialog(path);
        QTest::mouseClick(window->import_button(), Qt::LeftButton);
        EXPECT_EQ(window->co_name()->text(), "Kept");
        EXPECT_EQ(Module1::zaduv_format_name, QStringList({"Party"}));
        // One message with the reason, and no list of skipped lines: bytes that are no text are
        // not treated as damaged lines.
        EXPECT_EQ(answers.log->messages,
                  QStringList({"Unable to import " + path + ": it holds bytes that are no text (binary data, as in a "
                                                            "picture or a program)"}));
    }
}

}  // namespace
