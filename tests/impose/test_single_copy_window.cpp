/*
 * Drives the single copy window the way a user does, by typing, ticking, choosing from pop-ups,
 * clicking and dropping files, then checks what the controls show, which messages were recorded
 * and what was written to disk. A fixture puts the shared Module1 statics into a known state,
 * gives the test its own temporary directory and closes the window at the end. Presets, unit and
 * font are set in Module1 before the window opens, because opening is when the window takes them
 * up. Imposing runs as a job in the window's runner, so the helpers wait for it to go idle before
 * a test looks at outputs and messages. A recording answerer collects the messages as text, which
 * lets the tests compare their exact wording, number and order.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "common/close_window.h"
#include "common/drag_events.h"
#include "common/file_encodings.h"
#include "common/jpeg_fixtures.h"
#include "common/layered_pdf.h"
#include "common/modal_driver.h"
#include "common/named_controls.h"
#include "common/pdf_test_support.h"
#include "common/recording_answerer.h"
#include "common/unreadable_entries.h"
#include "impose/single_copy.h"
#include "shared/module1.h"
#include "shared/module_windows.h"
#include "texts/help_windows.h"
#include "widgets/pdf_drop_button.h"

namespace {

// ASSERT_TRUE returns from this helper alone: a file that cannot be opened marks the test as
// failed, but the caller carries on with its next line. The QFile closes when the function
// returns, so the bytes are on disk before the caller lets the window read them.
void write_bytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Module1 is static and outlives both window and test, so what one test leaves in it would reach
// the next. SetUp therefore writes the values the tests lean on instead of trusting what it finds.
class single_copy_window : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // its directory.
        ASSERT_TRUE(dir.isValid());
        // The engine is made by the first test that needs it and then kept; later tests find it
        // set and share it.
        if (!Module1::pdfo) Module1::pdfo = std::make_unique<pdf_engine>();
        Module1::copyright = "notice";
        // The window's own name is listed as open here, so that the tests which close the window
        // can check that closing takes the name out again.
        Module1::openwindows = {"single_copy"};
        Module1::pref_unit = "mm";
        // Viewing is off unless a test turns it on before opening; otherwise outputs would land in
        // opened and tests expecting an empty list would fail.
        Module1::view_imposed = false;
        // With no stored sets and plates, the pop-ups hold just "Custom" and "None". A test that
        // wants presets fills these lists, or calls read_preset_file(), before open().
        Module1::files.clear();
        Module1::default_group_name.clear();
        Module1::default_group_val.clear();
        Module1::default_plate_name.clear();
        Module1::default_plate_val.clear();
        Module1::default_font.clear();
        // Takes the place of the step that shows a finished output. The file's name goes into
        // opened, so a test can tell which output would have been shown, and no viewer starts.
        single_copy::open_result = [this](const QFileInfo& file) { opened << file.fileName(); };
    }
    // Runs after tests that have already closed the window too; there the QPointer has gone back
    // to null by itself. The unit is put back because some tests switch it to inches.
    void TearDown() override {
        close_and_flush(window);
        Module1::pref_unit = "mm";
    }
    // The window is a single instance, so a second call without a close in between gives the same
    // window with its changed controls. Loops that need fresh controls close it at the end of a
    // round.
    single_copy* open() {
        window = single_copy::instance();
        return window;
    }
    // These short forms reach through window, so open() has to come first. They look a control up
    // by its object name, which ties the tests to the names checked in the first test.
    QLineEdit* field(const char* name) const { return window->control<QLineEdit>(name); }
    QCheckBox* box(const char* name) const { return window->control<QCheckBox>(name); }
    QComboBox* popup(const char* name) const { return window->control<QComboBox>(name); }
    QString text(const char* name) const { return field(name)->text(); }

    // Writes the fixture into the test's directory, where the outputs are expected next to it:
    // "one.pdf" leads to "one_single.pdf".
    QFileInfo pdf(const QString& name, int pages) {
        pdf_test::write_coloured_pages(dir.filePath(name).toStdString(), pdf_test::pages_of(pages));
        return QFileInfo(dir.filePath(name));
    }
    // Hands files straight to take_files(), without the drag events that drop() sends, and returns
    // once the job is over.
    void impose(const QList<QFileInfo>& pdfs) {
        QSignalSpy idle(window->runner(), &job_runner::idle);
        window->take_files(pdfs);
        // The spy is connected before the job starts, and the runner is asked whether it is still
        // busy before waiting. A refused or already finished job gives no further idle signal, so
        // an unconditional wait would sit out the full 60 seconds and fail.
        if (window->runner()->busy()) {
            ASSERT_TRUE(idle.wait(60000));
        }
    }
    // The files dragged from a file manager and dropped on the action button.
    void drop_on_button(const QList<QFileInfo>& files) {
        // The list order is kept in the URLs and matters to the tests: files are imposed in the
        // order given, and the last one decides what is opened.
        QList<QUrl> urls;
        for (const QFileInfo& file : files) urls << QUrl::fromLocalFile(file.absoluteFilePath());
        send_drag(window->action_button(), urls, true);
    }
    // Drops and then waits for the job. A test that must act while the job is still running uses
    // drop_on_button() instead, which does not wait.
    void drop(const QList<QFileInfo>& files) {
        QSignalSpy idle(window->runner(), &job_runner::idle);
        drop_on_button(files);
        if (window->runner()->busy()) {
            ASSERT_TRUE(idle.wait(60000));
        }
    }
    QFileInfo plain_file(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        // An ASSERT cannot be used in a function that returns a value, so a failed open is noted
        // with EXPECT and the function goes on.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QFileInfo(file);
    }
    // Two valid pages behind a user password. The file is a proper PDF, so opening it fails on the
    // password, and tests look for that word in the reason given.
    QFileInfo locked_pdf(const QString& name) {
        pdf_test::write_fixture(dir.filePath(name).toStdString(), pdf_test::uniform_pages(2, 100, 150),
                                {pdf_test::protection::user_password});
        return QFileInfo(dir.filePath(name));
    }
    bool exists(const QString& name) const { return QFileInfo::exists(dir.filePath(name)); }
    // "defaults.txt" holding bytes, read into the presets as the start reads it.
    void read_preset_file(const QByteArray& bytes) {
        // Must run before open(), since the window fills its pop-ups from the lists this scan
        // produces. Despite the member's name, defaults_folder holds the path of the file itself.
        // A repeated call replaces the earlier sets: the encoding test scans once per encoding and
        // finds one stored set every time.
        const QFileInfo previous_location = Module1::defaults_folder;
        Module1::defaults_folder = QFileInfo(dir.filePath("defaults.txt"));
        write_bytes(dir.filePath("defaults.txt"), bytes);
        Module1::scan_defaults();
        // Put back at once, so the temporary path does not stay in the static after its directory
        // is gone.
        Module1::defaults_folder = previous_location;
    }

    // Declared first and so destroyed last: the directory is removed after the other members have
    // gone.
    QTemporaryDir dir;
    // Becomes null when the window is deleted, so a test that closes the window leaves no dangling
    // pointer for TearDown.
    QPointer<single_copy> window;
    // Names of the outputs handed over for viewing, in order, without their directory.
    QStringList opened;
    // Collects the window's messages in log->messages in the order they come. Tests that look at
    // one step alone clear the list just before it.
    scoped_answerer answers;
};

// Every byte of a literal, NUL bytes included.
template <std::size_t n>
QByteArray all_bytes(const char (&text)[n]) {
    // n counts the NUL that ends the literal, so n - 1 leaves it out: "ab" has n = 3 and gives 2
    // bytes. Passing the length keeps a NUL inside the text from ending the array early.
    return QByteArray(text, n - 1);
}

// A control's state in a few words: ticks and texts, and "disabled" / "hidden" when so.
QString state_of(const QWidget* control) {
    // Texts of line edits are put in quotes so that an empty field reads '' and differs from an
    // empty label. A control of another kind has no text here and yields just the suffixes.
    QString state;
    if (auto* check = qobject_cast<const QCheckBox*>(control))
        state = QString(check->isChecked() ? "on" : "off");
    else if (auto* line = qobject_cast<const QLineEdit*>(control))
        state = "'" + line->text() + "'";
    else if (auto* label = qobject_cast<const QLabel*>(control))
        state = label->text();
    // The order of the suffixes is fixed, and expected strings have to follow it: "off disabled
    // hidden", not the other way round.
    if (!control->isEnabled()) state += " disabled";
    // isHidden() tells whether the control itself was hidden. isVisible() would also be false for
    // a control on a page or window that is not showing, and would make shown controls look
    // hidden.
    if (control->isHidden()) state += " hidden";
    return state;
}

TEST_F(single_copy_window, carries_its_controls_under_their_names) {
    open();
    EXPECT_EQ(window->objectName(), "single_copy");
    EXPECT_EQ(window->windowTitle(), "Impose Single Copy");
    expect_named_controls(window, {
        {"Label35", "Sheet Size"}, {"Label34", "Sheet Size"}, {"BevelButton1", "Switch"},
        {"cut_stack", "Cut && Stack"}, {"centre_page", "Center Individual page"},
        {"Label21", "Leave blank to maximize"}, {"Label12", "Leave blank to centre"},
        {"action_button", "Impose Single Copy"}, {"Label1", "PDF Filename"},
        {"Label11", "Drop pdf files into the above button or Click the button to select pdf files"},
        {"job_desc", "[filename]     Page : [page]"}, {"job_desc_size", "10"}, {"plate_desc_size", "36"},
        {"Label42", "[filename], [page], [pageof], [date] for substitution"}, {"PushButton6", "Save Desc."},
        {"PushButton7", "Load Desc."}, {"help_button", "HELP"}, {"copyright_label", "notice"},
        {"Label45", "sheet"}, {"fit_page", "Fit to"}, {"percent", "%"}, {"Label46", "Spine"},
        {"spine", "0"}, {"fit_to_page", "Fit to Page"}, {"TabPanel1", nullptr}, {"Canvas1", nullptr},
        {"progress", nullptr}, {"layout", ""}, {"flip_back", "Flip Back"},
    });
    // An array's members carry their index in their names, as in the album window.
    for (int index = 0; index < 12; ++index)
        EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("unit_label_%1").arg(index)), window->unit_label(index))
            << index;
    // The labels run from unit_label_0 to unit_label_11. The bare name belongs to no label, and
    // asking for index 12, one past the end, gives null.
    EXPECT_EQ(window->findChild<QLabel*>("unit_label"), nullptr);
    EXPECT_EQ(window->findChild<QLabel*>("unit_label_12"), nullptr);
    EXPECT_EQ(window->unit_label(12), nullptr);
    // Tabbing goes from the grid fields into the scale fields and from there on to the gaps, so
    // inserting a field between them changes what is checked here.
    EXPECT_EQ(field("columns")->nextInFocusChain(), field("scale_x"));
    EXPECT_EQ(field("scale_y")->nextInFocusChain(), field("xg"));
    EXPECT_EQ(popup("repeat")->currentText(), "Repeat Off");
    EXPECT_EQ(popup("job_location")->currentText(), "Bottom Right");
}

TEST_F(single_copy_window, opens_with_its_starting_state) {
    open();
    for (const char* empty : {"rows", "columns", "xg", "yg", "left_margin", "bottom_margin", "no_pg", "layout"})
        EXPECT_EQ(text(empty), "") << empty;
    // Expected states are written in the notation of state_of(). Hidden fields such as job_color
    // and cut_mark_color count as well, because they hold the colour value while a pop-up shows
    // its name.
    const std::vector<std::pair<const char*, const char*>> states = {
        {"duplex", "on"}, {"cut_stack", "on"}, {"auto_rotate", "on"}, {"cut_marks", "on"}, {"inner", "off"},
        {"place_template", "on"}, {"opa", "off"}, {"lmark", "off hidden"}, {"toyo", "off hidden"},
        {"side_lay", "off disabled hidden"}, {"sheet_outline", "off disabled hidden"},
        {"sheet_centre", "off hidden"}, {"flip_back", "off"}, {"auto", "off hidden"},
        {"job_color", "'None' hidden"}, {"cut_mark_color", "'0 0 0 1' hidden"},
        {"plate_desc", "'' disabled hidden"}, {"plate_label", ""}, {"fold_h", "'0'"}, {"fold_v", "'0'"},
    };
    for (const auto& [name, state] : states) EXPECT_EQ(state_of(window->control<QWidget>(name)), state) << name;
    EXPECT_EQ(box("auto_rotate")->text(), "Auto Rotate");
    EXPECT_TRUE(window->progress()->isHidden());
    // Even without stored presets the pop-ups are not empty: the built-in entry stands at index 0,
    // so stored sets and plates start at index 1.
    EXPECT_EQ(popup("set_names")->count(), 1);
    EXPECT_EQ(popup("set_names")->currentText(), "Custom");
    EXPECT_EQ(popup("plate_names")->currentText(), "None");
    EXPECT_EQ(Module1::size_tol, 1);
}

// The expected texts are joined with blanks in the order given beside the members. The name lists
// in the test must keep the same order, or the texts are compared against the wrong fields.
struct unit_opening {
    const char* unit;
    const char* marks;  // opa_dia s_margin t_margin w_margin r_offset
    const char* custom;  // sh_wd sh_ht prt_wd prt_ht bleed bleed_length bleed_offset
};

// The starting lengths are fixed in millimetres and converted to two decimals. For inches, 320 /
// 25.4 = 12.598 shows as 12.60, and 12.5 / 25.4 = 0.492 as 0.49; for centimetres, 12.5 mm shows as
// 1.25.
TEST_F(single_copy_window, shows_lengths_and_unit_labels_in_the_users_unit) {
    const unit_opening cases[] = {
        {"mm", "4.00 3.00 12.50 2.00 3.00", "320.00 475.00 315.00 450.00 0.00 1.00 1.00"},
        {"in", "0.16 0.12 0.49 0.08 0.12", "12.60 18.70 12.40 17.72 0.00 0.04 0.04"},
        {"cm", "0.40 0.30 1.25 0.20 0.30", "32.00 47.50 31.50 45.00 0.00 0.10 0.10"},
    };
    for (const auto& c : cases) {
        Module1::pref_unit = c.unit;
        open();
        QStringList marks, custom;
        for (const char* name : {"opa_dia", "s_margin", "t_margin", "w_margin", "r_offset"}) marks << text(name);
        for (const char* name : {"sh_wd", "sh_ht", "prt_wd", "prt_ht", "bleed", "bleed_length", "bleed_offset"})
            custom << text(name);
        EXPECT_EQ(marks.join(' '), c.marks) << c.unit;
        EXPECT_EQ(custom.join(' '), c.custom) << c.unit;
        for (int index = 0; index < 12; ++index) EXPECT_EQ(window->unit_label(index)->text(), c.unit) << index;
        // The unit is taken up when the window opens, so the next unit needs a new window.
        close_and_flush(window);
    }
}

// One user scenario: act carries out the steps on a freshly opened window, states lists controls
// by name with the state expected afterwards, and why goes into the failure text.
struct rule_case {
    const char* why;
    std::function<void(single_copy*)> act;
    std::vector<std::pair<const char*, const char*>> states;
};

QLineEdit* line(single_copy* w, const char* name) { return w->control<QLineEdit>(name); }
// setChecked() on a box that already has the wanted state changes nothing and sets off no rule, so
// a step that must trigger a rule has to start from the opposite state.
void tick(single_copy* w, const char* name, bool on = true) { w->control<QCheckBox>(name)->setChecked(on); }

// The sheet count is judged by its number but labelled by its text. 3.9 counts as 3, so it is odd
// and unticks duplex and cut_stack; -3 does not count as odd; 1.0 is odd, yet Label45 says
// "sheets", while the text 1 gives "sheet". In "ticking duplex again" the count of 1 first unticks
// duplex, so the tick that follows is a real change and brings cut_stack back. A blank in rows is
// enough to count as a grid.
const rule_case rule_cases[] = {
    {"a blank in rows counts as a grid", [](single_copy* w) { line(w, "rows")->setText(" "); },
     {{"auto_rotate", "off"}}},
    {"both grid fields emptied again", [](single_copy* w) { line(w, "columns")->setText("2"); line(w, "columns")->clear(); },
     {{"auto_rotate", "on"}}},
    {"fit to sheets with an empty grid", [](single_copy* w) { tick(w, "fit_page"); },
     {{"no_pg", "'1'"}, {"duplex", "off"}, {"cut_stack", "off"}, {"flip_back", "off disabled"}, {"Label45", "sheet"}}},
    {"fit to sheets with rows given", [](single_copy* w) { line(w, "rows")->setText("2"); tick(w, "fit_page"); },
     {{"no_pg", "''"}, {"duplex", "on"}}},
    {"unticking fit empties the count", [](single_copy* w) { tick(w, "fit_page"); tick(w, "fit_page", false); },
     {{"no_pg", "''"}, {"Label45", "sheets"}}},
    {"3.9 sheets is odd", [](single_copy* w) { line(w, "no_pg")->setText("3.9"); },
     {{"duplex", "off"}, {"cut_stack", "off"}, {"Label45", "sheets"}}},
    {"-3 sheets is not odd", [](single_copy* w) { line(w, "no_pg")->setText("-3"); },
     {{"duplex", "on"}, {"cut_stack", "on"}, {"Label45", "sheets"}}},
    {"1.0 is odd and reads sheets", [](single_copy* w) { line(w, "no_pg")->setText("1.0"); },
     {{"duplex", "off"}, {"Label45", "sheets"}}},
    {"equal margins after centring", [](single_copy* w) { tick(w, "centre_page"); tick(w, "equal_margins"); },
     {{"centre_page", "off"}, {"sheet_centre", "off"}, {"xg", "'' disabled"}, {"yg", "'' disabled"},
      {"left_margin", "'' disabled"}, {"bottom_margin", "'' disabled"}, {"inner", "on"}}},
    {"centring after equal margins", [](single_copy* w) { tick(w, "equal_margins"); tick(w, "centre_page"); },
     {{"equal_margins", "off"}, {"xg", "'' disabled"}, {"inner", "on"}, {"sheet_centre", "on"}}},
    {"centring empties typed margins", [](single_copy* w) { line(w, "left_margin")->setText("5"); tick(w, "centre_page"); },
     {{"left_margin", "'' disabled"}}},
    {"unticking centring frees the fields", [](single_copy* w) { tick(w, "centre_page"); tick(w, "centre_page", false); },
     {{"xg", "''"}, {"left_margin", "''"}, {"inner", "off"}, {"sheet_centre", "off"}}},
    {"centring without cut marks ticks a locked inner",
     [](single_copy* w) { tick(w, "cut_marks", false); tick(w, "centre_page"); }, {{"inner", "on disabled"}}},
    {"unticking duplex keeps cut and stack", [](single_copy* w) { tick(w, "duplex", false); },
     {{"cut_stack", "on"}, {"flip_back", "off disabled"}}},
    {"ticking duplex again", [](single_copy* w) { line(w, "no_pg")->setText("1"); tick(w, "duplex"); },
     {{"cut_stack", "on"}, {"flip_back", "off"}}},
    {"percent shows in the scale row", [](single_copy* w) { tick(w, "percent"); }, {}},
    {"a manual layout locks inner", [](single_copy* w) { line(w, "layout")->setText("2x2"); }, {{"inner", "on disabled"}}},
    {"a manual layout without cut marks", [](single_copy* w) { tick(w, "cut_marks", false); line(w, "layout")->setText("x"); },
     {{"inner", "off disabled"}}},
    {"cut marks off and on with an empty layout",
     [](single_copy* w) { tick(w, "inner"); tick(w, "cut_marks", false); tick(w, "cut_marks"); }, {{"inner", "off"}}},
    {"cut marks on with a manual layout",
     [](single_copy* w) { tick(w, "cut_marks", false); line(w, "layout")->setText("x"); tick(w, "cut_marks"); },
     {{"inner", "on disabled"}}},
    {"OPA puts its values back",
     [](single_copy* w) { tick(w, "opa"); line(w, "opa_dia")->setText("6"); tick(w, "opa", false); },
     {{"opa_dia", "'4.00'"}, {"s_margin", "'3.00'"}, {"t_margin", "'12.50'"}, {"w_margin", "'2.00'"},
      {"opalabel4", "OPA Dia"}, {"place_template", "on hidden"}}},
    {"switch turns sheet and print area",
     [](single_copy* w) { w->control<QPushButton>("BevelButton1")->click(); },
     {{"sh_wd", "'475.00'"}, {"sh_ht", "'320.00'"}, {"prt_wd", "'450.00'"}, {"prt_ht", "'315.00'"}}},
    {"a colour by its name", [](single_copy* w) { w->control<QComboBox>("cut_color_picker")->setCurrentText("Gray 50"); },
     {{"cut_mark_color", "'0 0 0 .5' hidden"}}},
    {"the colour None", [](single_copy* w) { w->control<QComboBox>("cut_color_picker")->setCurrentText("None"); },
     {{"cut_mark_color", "'None' hidden"}}},
};

// Opening and closing inside the loop gives each case the starting state, so no case depends on
// the one before and the table can be reordered or extended freely.
TEST_F(single_copy_window, option_rules_chain_as_a_user_sees_them) {
    for (const rule_case& c : rule_cases) {
        open();
        c.act(window);
        for (const auto& [name, state] : c.states)
            EXPECT_EQ(state_of(window->control<QWidget>(name)), state) << c.why << ": " << name;
        close_and_flush(window);
    }
}

// Inches are used because SetUp's unit is mm: a label that fell back to a fixed "mm" when percent
// is unticked would show up here. Label 9 lies outside the scale row and must keep the unit.
TEST_F(single_copy_window, the_scale_row_shows_percent_or_the_users_unit) {
    Module1::pref_unit = "in";
    open();
    box("percent")->setChecked(true);
    EXPECT_EQ(window->unit_label(10)->text(), "%");
    EXPECT_EQ(window->unit_label(9)->text(), "in");
    box("percent")->setChecked(false);
    EXPECT_EQ(window->unit_label(10)->text(), "in");
}

// The caption is more than decoration: a ticked box under "Rotate" is passed on as
// rotation_choice::rotate, as the settings test shows.
TEST_F(single_copy_window, the_rows_and_columns_switch_the_rotation_caption) {
    open();
    field("rows")->setText("2");
    EXPECT_EQ(box("auto_rotate")->text(), "Rotate");
    field("rows")->clear();
    EXPECT_EQ(box("auto_rotate")->text(), "Auto Rotate");
}

// The first stored sheet set is applied at the opening, whereas a stored plate waits until it is
// chosen, so the plate pop-up still says "None".
TEST_F(single_copy_window, opening_loads_the_first_stored_set) {
    Module1::default_group_name = {"A3 in", "Small"};
    // A stored set is one string of lines parted by carriage returns, each made up of set name,
    // key and value. The value at an index belongs to the name at the same index in
    // default_group_name.
    Module1::default_group_val = {
        "A3 in:x:sheet\rA3 in:pref_unit:in\rA3 in:sh_wd:13\rA3 in:sh_ht:19\rA3 in:left_margin:1\r"
        "A3 in:cut_mark_color:Gray 50",
        "Small:x:sheet\rSmall:sh_wd:100\rSmall:cut_mark_color:Purple"};
    Module1::default_plate_name = {"Big"};
    Module1::default_plate_val = {"Big:x:plate\rBig:pref_unit:mm\rBig:pl_wd:520\rBig:pl_ht:360"};
    open();
    EXPECT_EQ(popup("set_names")->count(), 3);
    EXPECT_EQ(popup("set_names")->currentText(), "A3 in");
    // The set carries its own unit, inches, while the window shows mm: 13 x 25.4 = 330.20, 19 x
    // 25.4 = 482.60 and a margin of 1 becomes 25.40.
    EXPECT_EQ(text("sh_wd"), "330.20");
    EXPECT_EQ(text("sh_ht"), "482.60");
    EXPECT_EQ(text("prt_wd"), "315.00");  // the built-in values the fields were made with
    EXPECT_EQ(text("left_margin"), "25.40");
    EXPECT_EQ(text("cut_mark_color"), "0 0 0 .5");
    EXPECT_EQ(popup("plate_names")->count(), 2);
    EXPECT_EQ(popup("plate_names")->currentText(), "None");
    EXPECT_EQ(window->control<QLabel>("plate_label")->text(), "");

    field("rows")->setText("3");
    popup("set_names")->setCurrentIndex(2);  // a colour the pop-up lacks keeps the colour
    EXPECT_EQ(text("sh_wd"), "100.00");
    // "Small" has no sh_ht, so the height of the set before stays. The typed rows do not survive
    // the change of set, although "Small" says nothing about them either.
    EXPECT_EQ(text("sh_ht"), "482.60");
    EXPECT_EQ(text("rows"), "");
    EXPECT_EQ(text("cut_mark_color"), "0 0 0 .5");

    // "Custom" brings back the built-in values, including fields the stored sets had changed:
    // 320.00 for the width, an empty margin and the starting colour.
    popup("set_names")->setCurrentIndex(0);
    EXPECT_EQ(text("sh_wd"), "320.00");
    EXPECT_EQ(text("left_margin"), "");
    EXPECT_EQ(text("cut_mark_color"), "0 0 0 1");

    popup("plate_names")->setCurrentIndex(1);
    EXPECT_EQ(window->control<QLabel>("plate_label")->text(), "520.00x360.00");
    EXPECT_EQ(window->plate().pl_x, 520);
    popup("plate_names")->setCurrentIndex(0);
    EXPECT_EQ(window->control<QLabel>("plate_label")->text(), "");
}

// Changing the unit in the open window converts what the fields show, not the lengths they began
// with, so rounding stays in the result.
TEST_F(single_copy_window, a_unit_change_re_expresses_the_lengths_and_tells_everyone) {
    open();
    field("xg")->setText("5,10");
    field("left_margin")->clear();
    popup("unit")->setCurrentText("in");
    EXPECT_EQ(Module1::pref_unit, "in");
    EXPECT_EQ(popup("unit")->currentIndex(), 0);
    EXPECT_EQ(text("sh_wd"), "12.60");
    // The typed "5,10" comes out as one number. 5 mm and 5.10 mm both round to 0.20 in, so this
    // value alone does not tell how the comma was read.
    EXPECT_EQ(text("xg"), "0.20");
    // An empty field stays empty and does not turn into 0.00, since a blank margin means centring.
    EXPECT_EQ(text("left_margin"), "");
    EXPECT_EQ(text("opa_dia"), "4.00");  // the mark fields keep their text
    for (int index = 0; index < 12; ++index) EXPECT_EQ(window->unit_label(index)->text(), "in");
    popup("unit")->setCurrentText("mm");
    // The way back starts from the shown 12.60, and 12.60 x 25.4 = 320.04, so a round trip does
    // not end at the original 320.00.
    EXPECT_EQ(text("sh_wd"), "320.04");
}

TEST_F(single_copy_window, imposes_dropped_files_and_opens_the_last_output) {
    Module1::view_imposed = true;
    open();
    const QList<QFileInfo> pdfs = {pdf("one.pdf", 4), pdf("two.pdf", 3)};
    // impose() is not used here because the checks below must run between the start of the job and
    // its end.
    QSignalSpy idle(window->runner(), &job_runner::idle);
    window->take_files(pdfs);
    EXPECT_FALSE(field("sh_wd")->isEnabled());  // nothing can change or start a running job
    EXPECT_FALSE(window->action_button()->isEnabled());
    // A second batch handed over during a job is dropped, not queued: Module1::files keeps the
    // first two files, and no three_single.pdf appears later.
    window->take_files({pdf("three.pdf", 1)});
    EXPECT_EQ(Module1::files, pdfs);
    if (window->runner()->busy()) {
        ASSERT_TRUE(idle.wait(60000));
    }
    // With more than one file the closing message gives a count; a single file is reported by the
    // name of its output instead.
    EXPECT_EQ(answers.log->messages, QStringList{"2 files imposed for single copy."});
    for (const char* out : {"one_single.pdf", "two_single.pdf"})
        EXPECT_TRUE(pdf_test::qpdf_check_clean(dir.filePath(out).toStdString())) << out;
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("three_single.pdf")));
    // Of several outputs just the last is opened for viewing.
    EXPECT_EQ(opened, QStringList{"two_single.pdf"});
    EXPECT_EQ(window->pdf_file()->text(), "");
    EXPECT_EQ(window->action_button()->text(), "Impose Single Copy");
    EXPECT_TRUE(field("sh_wd")->isEnabled());
    EXPECT_TRUE(window->progress()->isHidden());
}

// The closing message names every failure with its reason, then how many files were imposed.
TEST_F(single_copy_window, a_failed_last_file_reports_and_opens_nothing) {
    Module1::view_imposed = true;
    open();
    const QFileInfo broken = plain_file("broken.pdf", "not a pdf");
    // The good file stands between two failing ones, which shows that a failure does not end the
    // job. As the last file fails, nothing is opened, even though one_single.pdf was written and
    // viewing is on.
    drop({locked_pdf("locked.pdf"), pdf("one.pdf", 2), broken});
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("one_single.pdf")));
    ASSERT_EQ(answers.log->messages.size(), 1) << answers.log->messages.join(" | ").toStdString();
    const QStringList lines = answers.log->messages.first().split('\n');
    // Two failures take two lines each, the name and the reason, and the count follows: 2 x 2 + 1
    // = 5. The size is asserted first because the checks below index into the list.
    ASSERT_EQ(lines.size(), 5) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines[0], "Unable to open locked.pdf");
    EXPECT_TRUE(lines[1].contains("password")) << lines[1].toStdString();
    EXPECT_EQ(lines[2], "Unable to open broken.pdf");
    EXPECT_FALSE(lines[3].trimmed().isEmpty());
    EXPECT_EQ(lines[4], "1 of 3 files imposed for single copy.");
    EXPECT_TRUE(opened.isEmpty());
}

// One file that cannot be opened: the message and the engine's reason under it.
TEST_F(single_copy_window, a_password_protected_file_says_why_it_cannot_be_opened) {
    open();
    drop({locked_pdf("password.pdf")});
    ASSERT_EQ(answers.log->messages.size(), 1) << answers.log->messages.join(" | ").toStdString();
    const QStringList lines = answers.log->messages.first().split('\n');
    // A job of one file gets no "0 of 1" line; the failure and its reason are the whole message.
    ASSERT_EQ(lines.size(), 2) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines[0], "Unable to open password.pdf");
    EXPECT_TRUE(lines[1].contains("password")) << lines[1].toStdString();
    EXPECT_FALSE(exists("password_single.pdf"));
}

// A drop takes every file: a PDF saved without ".pdf" is imposed, any other file fails with
// its reason.
TEST_F(single_copy_window, a_drop_takes_every_file_whatever_its_name) {
    open();
    const QFileInfo scan = pdf("scan", 4);
    const QFileInfo notes = plain_file("notes.txt", "plain words, no PDF");
    drop({scan, notes});
    EXPECT_TRUE(pdf_test::qpdf_check_clean(dir.filePath("scan_single.pdf").toStdString()));
    // The list of taken files holds the failed one too, so it reflects what was dropped, not what
    // was imposed.
    EXPECT_EQ(Module1::files, (QList<QFileInfo>{scan, notes}));
    EXPECT_FALSE(exists("notes.txt_single.pdf"));
    ASSERT_EQ(answers.log->messages.size(), 1) << answers.log->messages.join(" | ").toStdString();
    const QStringList lines = answers.log->messages.first().split('\n');
    ASSERT_EQ(lines.size(), 3) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines[0], "Unable to open notes.txt");
    EXPECT_FALSE(lines[1].trimmed().isEmpty()) << "the reason";
    EXPECT_EQ(lines[2], "1 of 2 files imposed for single copy.");
    EXPECT_EQ(window->action_button()->caption_color(), QColor(Qt::black));
}

// A picture or an empty file named .pdf is named as no PDF under the message; a damaged PDF
// keeps the reader's reason.
TEST_F(single_copy_window, a_file_that_is_no_pdf_is_named_as_such) {
    open();
    // Real picture bytes under a PDF name and a file of zero length: the name alone would let both
    // through, so the verdict has to come from their content.
    const QFileInfo photo = plain_file("photo.pdf", plain_jpeg(QSize(40, 30), 72));
    const QFileInfo empty = plain_file("empty.pdf", {});
    pdf_test::write_damaged_pdf(dir.filePath("damaged.pdf").toStdString());
    drop({photo, empty, QFileInfo(dir.filePath("damaged.pdf"))});
    ASSERT_EQ(answers.log->messages.size(), 1) << answers.log->messages.join(" | ").toStdString();
    const QStringList lines = answers.log->messages.first().split('\n');
    // Three failures of two lines each and the count make 3 x 2 + 1 = 7 lines. The count is given
    // even when it is 0.
    ASSERT_EQ(lines.size(), 7) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"Unable to open photo.pdf", "photo.pdf is not a PDF file.",
                                            "Unable to open empty.pdf", "empty.pdf is not a PDF file."}));
    EXPECT_EQ(lines[4], "Unable to open damaged.pdf");
    EXPECT_FALSE(lines[5].isEmpty() || lines[5].contains("is not a PDF file")) << lines[5].toStdString();
    EXPECT_EQ(lines[6], "0 of 3 files imposed for single copy.");
}

// The job description is written in the program's font, the one the album window chose.
TEST_F(single_copy_window, the_description_takes_the_programs_font) {
    // The font has to be set before the window opens and imposes; SetUp leaves it empty.
    Module1::default_font = "DejaVu Serif";
    open();
    drop({pdf("one.pdf", 2)});
    ASSERT_EQ(answers.log->messages, QStringList{"Imposed PDF one_single.pdf created."});
    // pdffonts lists the fonts by their PostScript names, hence "DejaVuSerif" without the blank of
    // the family name. Finding no Helvetica shows that the text was not set in another font
    // alongside.
    const QString fonts = pdf_test::run_tool("pdffonts", {dir.filePath("one_single.pdf")});
    EXPECT_TRUE(fonts.contains("DejaVuSerif")) << fonts.toStdString();
    EXPECT_FALSE(fonts.contains("Helvetica")) << fonts.toStdString();
    // The "-" makes pdftotext write to standard output. The default description starts with
    // [filename], so the input's name in the text shows that the placeholder was replaced and
    // drawn as readable text.
    const QString text = pdf_test::run_tool("pdftotext", {dir.filePath("one_single.pdf"), "-"});
    EXPECT_TRUE(text.contains("one.pdf")) << text.toStdString();
}

// Closing the window while a long file is laid out stops it at the next page: the window goes
// at once, nothing is written and nothing is said.
TEST_F(single_copy_window, closing_during_a_file_stops_it_and_writes_nothing) {
    open();
    // Enough pages to keep the layout running until the close arrives; with a short file the job
    // could end first and write its output.
    const QFileInfo book = pdf("book.pdf", 3000);
    QSignalSpy destroyed(window, &QObject::destroyed);
    // drop() would wait for the end of the job, so the plain drop is used and the test goes on
    // while the job runs.
    drop_on_button({book});
    // The caption is the sign that pages are being laid out. qWaitFor() keeps the event loop
    // turning, without which the caption could not change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->action_button()->text() == "Laying out pages."; }, 60000));
    window->close();
    // The window is deleted later, not inside close(), so the pending deletions are carried out
    // here before the destroyed signal is counted.
    flush_deferred_deletes();
    EXPECT_EQ(destroyed.count(), 1);
    EXPECT_FALSE(Module1::openwindows.contains("single_copy"));
    EXPECT_FALSE(exists("book_single.pdf"));
    // Hidden files are included in the listing, so a temporary file whose name starts with a dot
    // would be caught as well.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"book.pdf"}) << "no temporary file";
    EXPECT_TRUE(answers.log->messages.isEmpty()) << answers.log->messages.join(" | ").toStdString();
}

TEST_F(single_copy_window, one_file_reports_its_output) {
    open();
    impose({pdf("one.pdf", 2)});
    EXPECT_EQ(answers.log->messages, QStringList{"Imposed PDF one_single.pdf created."});
    EXPECT_TRUE(opened.isEmpty());  // viewing is off
}

// Once an imposed file's layers all printed on the plate: the sheets drew through the file's
// layers, but which of them show and print stayed behind in the file, so every reader drew them
// all, the screen notes and the switched-off proof marks included.
TEST_F(single_copy_window, layers_show_and_print_on_the_sheets_as_in_the_file) {
    open();
    const auto book = dir.filePath("book.pdf").toStdString();
    // "/UseOC" is the PDF page mode that makes a reader open the document with its layers panel;
    // the output has to carry it over.
    layered_pdf::write_book(book, {"Book", 2, false, "/UseOC"});
    drop({QFileInfo(dir.filePath("book.pdf"))});
    EXPECT_EQ(answers.log->messages, QStringList{"Imposed PDF book_single.pdf created."});
    const auto out = dir.filePath("book_single.pdf").toStdString();
    ASSERT_TRUE(pdf_test::qpdf_check_clean(out));
    EXPECT_EQ(layered_pdf::layers_of(out),
              (std::vector<std::string>{"Book notes: on, not printed, follows printing",
                                        "Book proof: off, follows printing",
                                        "Book die line: on, follows printing, locked"}));
    // The list above fixes the exact wording, and this line ties it to the source file: a fixture
    // that changes on its own fails the first check but not this one.
    EXPECT_EQ(layered_pdf::layers_of(out), layered_pdf::layers_of(book));
    EXPECT_EQ(layered_pdf::layer_setting(out, "/Order"), "Book die line, [\"Review\", Book notes, Book proof]");
    // A second reader is asked as well, so the result does not rest on one program's view of the
    // layers.
    EXPECT_EQ(layered_pdf::mutool_layers(out),
              (std::vector<std::string>{"Book notes: on", "Book proof: off", "Book die line: on"}));
    EXPECT_EQ(layered_pdf::page_mode_of(out), "/UseOC");  // the file opens on its layers
    const layered_pdf::colours printed{"black", "blue"};
    const layered_pdf::colours viewed{"black", "red", "blue", "yellow"};
    // The source page is measured before the output. If the fixture or the rendering were off, the
    // first two checks would fail and point away from the imposing.
    EXPECT_EQ(layered_pdf::printed_colours(book, 1), printed);
    EXPECT_EQ(layered_pdf::viewed_colours(book, 1), viewed);
    EXPECT_EQ(layered_pdf::printed_colours(out, 1), printed);
    EXPECT_EQ(layered_pdf::viewed_colours(out, 1), viewed);
}

// The files taken together are one job: an output may not replace a file that is still to come.
TEST_F(single_copy_window, an_output_never_replaces_a_file_taken_with_it) {
    open();
    // Its name is exactly the output name of a.pdf, and it comes second, so it is still unread
    // when a.pdf would be written.
    const QFileInfo earlier = pdf("a_single.pdf", 3);
    const std::string before = pdf_test::read_file(earlier.filesystemAbsoluteFilePath());
    impose({pdf("a.pdf", 4), earlier});
    // Compared inside EXPECT_TRUE so that a failure prints the short note and not the bytes of two
    // PDFs.
    EXPECT_TRUE(pdf_test::read_file(earlier.filesystemAbsoluteFilePath()) == before) << "the input was replaced";
    // The clash refuses a.pdf alone. The second file is imposed as usual and gets a name of its
    // own, a_single_single.pdf.
    EXPECT_EQ(answers.log->messages,
              QStringList{"Cannot impose a.pdf: its output a_single.pdf would overwrite another file of this job.\n"
                          "1 of 2 files imposed for single copy."});
    EXPECT_TRUE(pdf_test::qpdf_check_clean(dir.filePath("a_single_single.pdf").toStdString()));
}

TEST_F(single_copy_window, refuses_missing_sizes_before_taking_files) {
    open();
    // A file list from an earlier job. It must survive the refusal, which shows that the sizes are
    // checked before the new files are stored.
    Module1::files = {QFileInfo("earlier.pdf")};
    field("prt_ht")->clear();
    window->take_files({pdf("one.pdf", 1)});
    EXPECT_EQ(answers.log->messages, QStringList{"Please specify Sheet size and Print area"});
    EXPECT_EQ(Module1::files, QList<QFileInfo>{QFileInfo("earlier.pdf")});
    // The print area is now filled in but taller than the sheet, 480 against 475, which leads to
    // the second message.
    field("prt_ht")->setText("480");
    window->take_files({pdf("one.pdf", 1)});
    EXPECT_EQ(answers.log->messages.last(), "Improper Print area");
    // No job was started by either call, so there is nothing to wait for and the controls were not
    // left disabled.
    EXPECT_FALSE(window->runner()->busy());
    EXPECT_TRUE(field("sh_wd")->isEnabled());
}

TEST_F(single_copy_window, fills_the_settings_from_the_controls) {
    open();
    field("columns")->setText("2.7");
    field("xg")->setText("5,10");
    field("bleed_offset")->setText("-2");
    field("left_margin")->setText("10");
    // Typing columns unticks the box, so the tick has to come after it; set earlier, it would be
    // lost.
    box("auto_rotate")->setChecked(true);  // caption "Rotate" from the columns rule
    popup("repeat")->setCurrentIndex(3);
    popup("job_location")->setCurrentIndex(1);
    const impose_settings s = window->settings_for_job();
    // Lengths arrive in points, mm / 25.4 x 72: 320 mm gives 907.09, -2 mm gives -5.67 and 10 mm
    // gives 28.35. The tolerance of 0.005 accepts values with or without rounding to two decimals.
    EXPECT_NEAR(s.sheet_width_pt, 907.09, 0.005);
    // The fraction is cut off, 2.7 becoming 2. An empty rows field leaves the setting unset, which
    // is different from 0, and the same holds for the empty bottom margin.
    EXPECT_EQ(s.columns, 2);
    EXPECT_FALSE(s.rows);
    EXPECT_TRUE(s.xg.listed);
    EXPECT_NEAR(s.cut_mark_offset_pt, -5.67, 0.005);
    EXPECT_NEAR(*s.left_margin_pt, 28.35, 0.005);
    EXPECT_FALSE(s.bottom_margin_pt);
    EXPECT_EQ(s.auto_rotate, rotation_choice::rotate);
    EXPECT_EQ(s.repeat, repeat_mode::column_wise);
    EXPECT_EQ(s.job_location, description_place::right_bottom);
    // The field holds a diameter and the setting a radius: half of 4 mm is 2 mm, or 5.67 points.
    EXPECT_NEAR(s.opa_radius_pt, 5.67, 0.005);
    EXPECT_EQ(s.job_desc, "[filename]     Page : [page]");
    EXPECT_EQ(s.job_desc_size, 10);
}

TEST_F(single_copy_window, the_help_button_shows_the_help_window_and_closing_closes_it) {
    open();
    bool shown = false;
    // The handler has to be in place before the click, since it is the handler that closes the
    // dialog.
    when_dialog_shown("help_single", [&](QDialog* help) {
        shown = true;
        help->close();
    });
    static_cast<QPushButton*>(window->help_button())->click();
    EXPECT_TRUE(shown);
    // The first help window was closed by the handler, so another one is made here for the main
    // window's closing to take along.
    help_single::instance();
    close_and_flush(window);
    EXPECT_FALSE(help_single::is_open());
    EXPECT_FALSE(Module1::openwindows.contains("single_copy"));
}

TEST_F(single_copy_window, the_job_label_edits_the_description_in_the_text_dialog) {
    open();
    // Leaving the dialog through PushButton2 keeps the description, while PushButton1 below takes
    // over the edited text. The handler serves one showing, so it is set up again before the
    // second call.
    when_dialog_shown("get_input", [](QDialog* dialog) { dialog->findChild<QPushButton*>("PushButton2")->click(); });
    window->Label40_MouseDown();
    EXPECT_EQ(text("job_desc"), "[filename]     Page : [page]");
    when_dialog_shown("get_input", [](QDialog* dialog) {
        dialog->findChildren<QPlainTextEdit*>().first()->setPlainText("Job [date]");
        dialog->findChild<QPushButton*>("PushButton1")->click();
    });
    window->Label40_MouseDown();
    EXPECT_EQ(text("job_desc"), "Job [date]");
}

// "defaults.txt" as a print shop's hand edits and a bad copy leave it, read as the start reads it.
TEST_F(single_copy_window, a_damaged_preset_file_keeps_every_set_whole) {
    read_preset_file(all_bytes("A4:kind:sheet\nA4:sh_ht:297\n"
                               "SRA3:kind:sheet\nSRA3:pref_unit:mm\nSRA3:sh_wd:320\n\x01\xfe\x80\x02\x7f\n"
                               "SRA3:sh_ht:450\n"
                               "B:kind:sheet\nB:sh_wd:100\n"
                               "A4:kind:sheet\nA4:sh_wd:210\n"
                               "BAD:kind:sheet\nBAD:sh_wd:1e308\nBAD:sh_ht:100000000000000000000\nBAD:prt_wd:30.00m\x01m\n"
                               "NEG:kind:sheet\nNEG:sh_wd:-300\nNEG:sh_ht:-450\nNEG:prt_wd:-310\nNEG:prt_ht:-460\n"));
    EXPECT_EQ(answers.log->messages.value(0),
              QStringLiteral("Lines 6, 15 of %1 could not be read and were skipped.").arg(dir.filePath("defaults.txt")));
    // None of the skipped bytes may turn up as a plate of its own.
    EXPECT_TRUE(Module1::default_plate_name.isEmpty()) << Module1::default_plate_name.join(',').toStdString();
    open();
    // "Custom" and the six blocks. The second A4 is an entry of its own at index 4, neither merged
    // with the first nor put in its place.
    EXPECT_EQ(popup("set_names")->count(), 7);

    popup("set_names")->setCurrentIndex(2);
    EXPECT_EQ(text("sh_wd"), "320.00");
    EXPECT_EQ(text("sh_ht"), "450.00");  // not A4's 297, left over from the first set

    popup("set_names")->setCurrentIndex(4);  // the second block named A4
    EXPECT_EQ(popup("set_names")->currentText(), "A4");
    EXPECT_EQ(text("sh_wd"), "210.00");

    // The message about the skipped lines is still in the log, so it is cleared to count what
    // choosing "BAD" adds.
    answers.log->messages.clear();
    popup("set_names")->setCurrentIndex(5);
    EXPECT_EQ(text("sh_wd"), "210.00");  // kept: no field takes those numbers
    // The second A4 block has no height, so the 450.00 of SRA3 was still showing and stays after
    // the refusal.
    EXPECT_EQ(text("sh_ht"), "450.00");
    EXPECT_EQ(text("prt_wd"), "315.00");
    ASSERT_EQ(answers.log->messages.size(), 1);
    EXPECT_TRUE(answers.log->messages[0].startsWith("BAD holds sizes that cannot be used")) << answers.log->messages[0].toStdString();

    popup("set_names")->setCurrentIndex(6);  // a sheet of -300 x -450 is laid out 300 x 450
    EXPECT_EQ(text("sh_wd"), "-300.00");
    answers.log->messages.clear();
    window->take_files({pdf("one.pdf", 1)});
    // The print area of -310 x -460 is larger than the sheet even without the signs, so it is
    // refused.
    EXPECT_EQ(answers.log->messages, QStringList({"Improper Print area"}));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("one_single.pdf")));
}

// "Load Desc." takes the lines of any line end; a FIFO or a link in the file's place is reported
// without waiting for it, and "Save Desc." leaves it as it is.
TEST_F(single_copy_window, the_stored_description_reads_every_line_end_and_no_other_entry) {
    Module1::plate_desc_folder = QFileInfo(dir.filePath("plate_desc.txt"));
    open();
    auto* load = window->control<QPushButton>("PushButton7");
    auto* save = window->control<QPushButton>("PushButton6");
    // The file holds four lines: the job text, its size, the plate text and its size. Failures
    // print the line end in hex, since a bare carriage return would garble the output.
    for (const char* line_end : {"\r\n", "\r", "\n"}) {
        write_bytes(dir.filePath("plate_desc.txt"),
                                QByteArray("Job one") + line_end + "12" + line_end + "Plate" + line_end + "36" + line_end);
        load->click();
        EXPECT_EQ(text("job_desc"), "Job one") << QByteArray(line_end).toHex().toStdString();
        EXPECT_EQ(text("job_desc_size"), "12") << QByteArray(line_end).toHex().toStdString();
        EXPECT_EQ(text("plate_desc"), "Plate") << QByteArray(line_end).toHex().toStdString();
        EXPECT_EQ(text("plate_desc_size"), "36") << QByteArray(line_end).toHex().toStdString();
    }
    EXPECT_TRUE(answers.log->messages.isEmpty());
    for (const unreadable_entry kind : every_unreadable_entry) {
        // The text differs from what the fields show, so reading through the link or pipe would be
        // noticed.
        const unreadable_entry_at placed(dir.filePath("plate_desc.txt"), kind, "Other job\n9\n");
        ASSERT_TRUE(placed.made()) << entry_name(kind);
        answers.log->messages.clear();
        load->click();
        EXPECT_EQ(text("job_desc"), "Job one") << entry_name(kind);
        ASSERT_EQ(answers.log->messages.size(), 1) << entry_name(kind);
        EXPECT_TRUE(answers.log->messages[0].startsWith("Unable to read the stored description ")) << entry_name(kind);
        save->click();
        // One message from the load and one from the save.
        EXPECT_EQ(answers.log->messages.size(), 2) << entry_name(kind) << ": the save is refused";
        const QFileInfo entry(dir.filePath("plate_desc.txt"));
        // isFile() follows links, so a link to a file would pass for a file; isSymLink() keeps the
        // two apart.
        EXPECT_FALSE(entry.isFile() && !entry.isSymLink()) << entry_name(kind) << ": replaced by a file";
        // The target still has its old text, so the save did not write through the link.
        if (kind == unreadable_entry::link_to_a_file)
            EXPECT_EQ(pdf_test::read_file(dir.filePath("plate_desc.txt.target").toStdString()), "Other job\n9\n");
        QFile::remove(dir.filePath("plate_desc.txt.target"));
    }
}

// "plate_desc.txt" saved by another machine's editor: "Load Desc." shows what it holds, and
// "Save Desc." writes it back in UTF-8 with nothing lost.
TEST_F(single_copy_window, the_stored_description_is_read_in_the_encoding_it_was_saved_in) {
    Module1::plate_desc_folder = QFileInfo(dir.filePath("plate_desc.txt"));
    open();
    for (const file_encoding encoding : every_file_encoding) {
        const char* label = encoding_name(encoding);
        write_bytes(dir.filePath("plate_desc.txt"),
                    encoded(QStringLiteral("Auftrag M\u00FCller\r\n12\r\nPlatte Gr\u00F6\u00DFe\r\n36\r\n"), encoding));
        QTest::mouseClick(window->control<QPushButton>("PushButton7"), Qt::LeftButton);
        EXPECT_EQ(text("job_desc"), QStringLiteral("Auftrag M\u00FCller")) << label;
        EXPECT_EQ(text("job_desc_size"), "12") << label;
        EXPECT_EQ(text("plate_desc"), QStringLiteral("Platte Gr\u00F6\u00DFe")) << label;
        EXPECT_EQ(text("plate_desc_size"), "36") << label;
        // Moves the cursor to the end without selecting, so the typed " 2" is added to the text
        // and does not replace it.
        field("job_desc")->end(false);
        QTest::keyClicks(field("job_desc"), " 2");
        QTest::mouseClick(window->control<QPushButton>("PushButton6"), Qt::LeftButton);
        // Saving writes bare line feeds whatever the file had before. The literal is split after
        // \x9F because a hex escape takes in every hex digit that follows, and the "e" of the word
        // is one.
        EXPECT_EQ(pdf_test::read_file(dir.filePath("plate_desc.txt").toStdString()),
                  "Auftrag M\xC3\xBCller 2\n12\nPlatte Gr\xC3\xB6\xC3\x9F" "e\n36\n")
            << label;
    }
    EXPECT_TRUE(answers.log->messages.isEmpty()) << answers.log->messages.join("|").toStdString();
}

// A stored description holding bytes that are no text (a NUL, a control character) is refused
// whole: nothing of it reaches the fields.
TEST_F(single_copy_window, a_stored_description_holding_no_text_is_refused_whole) {
    Module1::plate_desc_folder = QFileInfo(dir.filePath("plate_desc.txt"));
    const QByteArray stored[] = {
        QByteArray("Job\0one\n12\nPlate\n36\n", 19),
        QByteArray("Job\n12\nPlate\x01\n36\n"),
    };
    open();
    for (const QByteArray& bytes : stored) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        // Known texts are put in before each load, so a partly applied file would show in one of
        // the two fields.
        field("job_desc")->setText("Kept");
        field("plate_desc")->setText("Kept plate");
        write_bytes(dir.filePath("plate_desc.txt"), bytes);
        answers.log->messages.clear();
        QTest::mouseClick(window->control<QPushButton>("PushButton7"), Qt::LeftButton);
        EXPECT_EQ(text("job_desc"), "Kept");
        EXPECT_EQ(text("plate_desc"), "Kept plate");
        ASSERT_EQ(answers.log->messages.size(), 1);
        EXPECT_TRUE(answers.log->messages[0].startsWith("Unable to read the stored description "));
        EXPECT_TRUE(answers.log->messages[0].contains("no text")) << answers.log->messages[0].toStdString();
    }
}

// "defaults.txt" saved by another machine's editor: the sets keep their names and sizes.
TEST_F(single_copy_window, the_preset_file_is_read_in_the_encoding_it_was_saved_in) {
    for (const file_encoding encoding : every_file_encoding) {
        const char* label = encoding_name(encoding);
        read_preset_file(encoded(QStringLiteral("Gr\u00F6\u00DFe A:kind:sheet\r\nGr\u00F6\u00DFe A:sh_wd:320\r\n"
                                                "Gr\u00F6\u00DFe A:sh_ht:450\r\n"),
                                 encoding));
        open();
        // Asserted before itemText(1) is read, as a set lost to a wrong decoding would leave
        // "Custom" alone in the pop-up.
        ASSERT_EQ(popup("set_names")->count(), 2) << label;
        EXPECT_EQ(popup("set_names")->itemText(1), QStringLiteral("Gr\u00F6\u00DFe A")) << label;
        popup("set_names")->setCurrentIndex(1);
        EXPECT_EQ(text("sh_wd"), "320.00") << label;
        EXPECT_EQ(text("sh_ht"), "450.00") << label;
        // The window took its sets at the opening, so the next encoding needs a new window after
        // the new scan.
        close_and_flush(window);
    }
    EXPECT_TRUE(answers.log->messages.isEmpty()) << answers.log->messages.join("|").toStdString();
}

TEST_F(single_copy_window, keeps_the_description_in_the_settings_folder) {
    Module1::plate_desc_folder = QFileInfo(dir.filePath("plate_desc.txt"));
    open();
    field("job_desc")->setText("Order [filename]");
    field("job_desc_size")->setText("14");
    window->PushButton6_Action();
    // Changed between save and load, so the check below passes only if the load really brought the
    // text back.
    field("job_desc")->setText("changed");
    window->PushButton7_Action();
    EXPECT_EQ(text("job_desc"), "Order [filename]");
    EXPECT_EQ(text("job_desc_size"), "14");
    EXPECT_TRUE(answers.log->messages.isEmpty());
}

TEST_F(single_copy_window, is_the_launchers_module_once_registered) {
    register_single_copy_window();
    QWidget* opened_window = registered_module_window("single_copy")();
    // Kept in the fixture's pointer so that TearDown closes the window the launcher's function
    // opened.
    window = qobject_cast<single_copy*>(opened_window);
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(opened_window, single_copy::instance());
    // The registry outlasts this test, so the opener is replaced with an empty one.
    register_module_window("single_copy", {});
}

// "defaults.txt" written by hand, read as the start reads it: a number is taken as its field
// takes it typed, with blanks and tabs around it or before its unit and a decimal comma.
TEST_F(single_copy_window, preset_numbers_written_by_hand_are_read_as_typed) {
    // The block "Plate 4UP" has no kind line and still ends up among the plates; its keys start
    // with pl_. The blank in its name is part of the name.
    read_preset_file("A4:kind:sheet\nA4:pref_unit:mm\nA4:sh_wd:210\nA4:sh_ht:297\nA4:prt_wd:200\nA4:prt_ht:287\n"
                     "SRA3:kind:sheet\nSRA3:pref_unit:mm\nSRA3:sh_wd: 320\nSRA3:sh_ht:450 \nSRA3:prt_wd:310\t\n"
                     "SRA3:prt_ht:440,5\nSRA3:bleed_length:2 mm\n"
                     "Plate 4UP:pref_unit:mm\nPlate 4UP:pl_wd: 745\nPlate 4UP:pl_ht:605\nPlate 4UP:pl_o:0\nPlate 4UP:pl_g:10\n");
    open();
    ASSERT_EQ(popup("set_names")->currentText(), "A4");
    popup("set_names")->setCurrentIndex(popup("set_names")->findText("SRA3"));
    EXPECT_EQ(text("sh_wd"), "320.00");
    EXPECT_EQ(text("sh_ht"), "450.00");
    EXPECT_EQ(text("prt_wd"), "310.00");
    // The decimal comma is read as a point, so 440,5 is one number here. In the next check the
    // written unit is dropped and "2 mm" shows as 2.00.
    EXPECT_EQ(text("prt_ht"), "440.50");
    EXPECT_EQ(text("bleed_length"), "2.00");
    popup("plate_names")->setCurrentIndex(popup("plate_names")->findText("Plate 4UP"));
    EXPECT_EQ(window->control<QLabel>("plate_label")->text(), "745.00x605.00");
    EXPECT_DOUBLE_EQ(window->plate().pl_x, 745);
    EXPECT_DOUBLE_EQ(window->plate().pl_g, 10);
    EXPECT_TRUE(answers.log->messages.isEmpty()) << answers.log->messages.join('\n').toStdString();
}

// A sheet or plate preset holding a size that no field takes is applied not at all: the fields and
// the plate keep the preset shown before, the pop-up goes back to it, and the size is named.
TEST_F(single_copy_window, a_preset_with_a_size_that_cannot_be_used_is_never_applied_in_part) {
    // SRA3 has a usable width before the bad height, and P2 a usable width before and a usable
    // pl_o after it. Applying line by line would leave 320 or 745 behind.
    read_preset_file("A4:kind:sheet\nA4:sh_wd:210\nA4:sh_ht:297\nA4:prt_wd:200\nA4:prt_ht:287\n"
                     "SRA3:kind:sheet\nSRA3:pref_unit:mm\nSRA3:sh_wd:320\nSRA3:sh_ht:1e308\nSRA3:prt_wd:310\n"
                     "P1:pl_wd:520\nP1:pl_ht:360\n"
                     "P2:pref_unit:mm\nP2:pl_wd:745\nP2:pl_ht:inf\nP2:pl_o:3\n");
    open();
    popup("plate_names")->setCurrentIndex(popup("plate_names")->findText("P1"));
    ASSERT_EQ(window->control<QLabel>("plate_label")->text(), "520.00x360.00");
    ASSERT_TRUE(answers.log->messages.isEmpty());

    popup("set_names")->setCurrentIndex(popup("set_names")->findText("SRA3"));
    EXPECT_EQ(popup("set_names")->currentText(), "A4");
    EXPECT_EQ(text("sh_wd"), "210.00");
    EXPECT_EQ(text("sh_ht"), "297.00");
    EXPECT_EQ(text("prt_wd"), "200.00");
    popup("plate_names")->setCurrentIndex(popup("plate_names")->findText("P2"));
    EXPECT_EQ(popup("plate_names")->currentText(), "P1");
    EXPECT_EQ(window->control<QLabel>("plate_label")->text(), "520.00x360.00");
    EXPECT_DOUBLE_EQ(window->plate().pl_x, 520);
    // P2 asks for pl_o 3; 0 shows that the plate data behind the label was left alone too.
    EXPECT_DOUBLE_EQ(window->plate().pl_o, 0);
    // The size is quoted with the unit the preset names, hence "1e308mm" and "infmm". Two messages
    // in total also mean that setting the pop-ups back did not report anything more.
    EXPECT_EQ(answers.log->messages,
              QStringList({"SRA3 holds sizes that cannot be used; nothing of it was applied:\nsh_ht: 1e308mm",
                           "P2 holds sizes that cannot be used; nothing of it was applied:\npl_ht: infmm"}));
}

// With the first stored set refused at the opening, the window shows the built-in set, named.
TEST_F(single_copy_window, a_first_preset_that_cannot_be_used_leaves_the_built_in_set_shown) {
    // The width of 100 is usable, yet 320.00 stays because the height is not. The set names no
    // unit, so the message ends in a plain "nan".
    read_preset_file("BAD:kind:sheet\nBAD:sh_wd:100\nBAD:sh_ht:nan\n");
    open();
    EXPECT_EQ(popup("set_names")->currentText(), "Custom");
    EXPECT_EQ(text("sh_wd"), "320.00");
    EXPECT_EQ(text("sh_ht"), "475.00");
    EXPECT_EQ(answers.log->messages, QStringList({"BAD holds sizes that cannot be used; nothing of it was applied:\nsh_ht: nan"}));
}

// "Load Desc." refuses text sizes no field takes and names them; the fields keep their sizes and
// "Save Desc." stores what they show. Sizes written by hand as typed are taken.
TEST_F(single_copy_window, stored_description_sizes_are_checked_as_typed) {
    Module1::plate_desc_folder = QFileInfo(dir.filePath("plate_desc.txt"));
    struct Case {
        const char* why;
        // Stored sizes are QStrings because one of them is built at run time, 400 nines long.
        QString stored_job_size, stored_plate_size;
        const char* job_size;    // shown after the load
        const char* plate_size;
        bool refused;
    };
    // "1e3" is refused like the endless number, as an exponent of a plain size of 1000. In the
    // last case both sizes are taken, and "10,5" with its trailing tab shows as 10.5.
    const Case cases[] = {
        {"nan and inf", "nan", "inf", "10", "36", true},
        {"400 digits and an exponent", QString(400, '9'), "1e3", "10", "36", true},
        {"blanks and a decimal comma", " 12", "10,5\t", "12", "10.5", false},
    };
    open();
    auto* load = window->control<QPushButton>("PushButton7");
    auto* save = window->control<QPushButton>("PushButton6");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The last case changes both sizes, so the fields are set back to make the expected values
        // hold in any order of cases.
        field("job_desc_size")->setText("10");
        field("plate_desc_size")->setText("36");
        write_bytes(dir.filePath("plate_desc.txt"),
                    ("Job\n" + c.stored_job_size + "\nPlate\n" + c.stored_plate_size + "\n").toUtf8());
        answers.log->messages.clear();
        QTest::mouseClick(load, Qt::LeftButton);
        // Refused sizes do not hold back the texts, unlike a file with non-text bytes, from which
        // nothing is taken.
        EXPECT_EQ(text("job_desc"), "Job");
        EXPECT_EQ(text("plate_desc"), "Plate");
        EXPECT_EQ(text("job_desc_size"), c.job_size);
        EXPECT_EQ(text("plate_desc_size"), c.plate_size);
        ASSERT_EQ(answers.log->messages.size(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_TRUE(answers.log->messages[0].contains("holds sizes that cannot be used")) << answers.log->messages[0].toStdString();
            // A very long number may be shortened in the message, so just its first 40 characters
            // are looked for.
            EXPECT_TRUE(answers.log->messages[0].contains("job_desc_size: " + c.stored_job_size.left(40)));
            EXPECT_TRUE(answers.log->messages[0].contains("plate_desc_size: " + c.stored_plate_size));
        }
        QTest::mouseClick(save, Qt::LeftButton);
        // After a refused load the save replaces the bad sizes in the file with the shown 10 and
        // 36; after the accepted one the decimal comma is stored as a point.
        EXPECT_EQ(pdf_test::read_file(dir.filePath("plate_desc.txt").toStdString()),
                  std::string("Job\n") + c.job_size + "\nPlate\n" + c.plate_size + "\n");
    }
}

}  // namespace
