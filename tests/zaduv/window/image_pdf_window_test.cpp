#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <memory>
#include <set>

#include "common/case_names.h"
#include "common/close_window.h"
#include "common/qt_print.h"
#include "shared/module1.h"
#include "shared/module_windows.h"
#include "widgets/get_zaduv_name.h"
#include "zaduv/window/image_pdf.h"
#include "zaduv/window/image_pdf_layout.h"
#include "zaduv/window/zaduv_windows.h"

namespace {

// Marks a control that belongs to no array. Zero cannot serve for that, because it is a real
// member, as in unit_label 0.
constexpr int single = no_index;

// A control as the window's layout draws it, written out again from the layout description,
// independently of the production table.
struct expected_control {
    // Name under which the registry knows the control. Members of an array share it and differ by
    // index.
    const char* name;
    int index;
    // Compared with the exact run-time class, so a derived control is listed under its own name,
    // such as "measure", and not under its Qt base class.
    const char* class_name;
    const char* parent;  // "" for the window
    // Counts from one, while QTabWidget counts from zero: tab 4 is widget(3). A control nested in
    // a group box carries the tab of the page that holds the box.
    int tab;             // 0 outside the tab panel
    // Given as x, y, width, height. Window coordinates hold for nested controls too: Label42
    // stands at 403,125 and its box at 402,74, so inside the box it sits at 1,51.
    QRect place;         // window coordinates
    // A null pointer leaves the text unchecked, whereas "" demands that it be empty.
    const char* shown;   // caption, text or the rows of a pop-up or headings of a list, "|"-joined
    // Compared as one string, so the letters must stand in the order in which state_of appends
    // them: d, h, c, r, then R or C. A disabled, right-aligned field is "dR", and "Rd" would fail.
    const char* state;   // letters: d disabled, h hidden, c checked / on, r read-only, R right-aligned, C centred
};

// The states are those right after the opening, with no input made. A change to what the opening
// fills, checks or disables therefore has to be carried over here, even if the layout stays as it
// is.
const expected_control sample[] = {
    {"help_button", single, "QPushButton", "", 0, {785, 19, 50, 20}, "HELP", ""},
    {"TabPanel1", single, "QTabWidget", "", 0, {46, 23, 800, 525},
     "GENERATE PDF|SETTINGS|PAGE INFO|REGISTRATION MARKS|DEFAULTS", ""},
    // REGISTRATION MARKS
    {"s_margin", single, "QLineEdit", "TabPanel1", 4, {452, 175, 40, 22}, "", "dR"},
    {"opalabel2", single, "QLabel", "TabPanel1", 4, {260, 200, 185, 20}, "Top & Bottom Margins", "dR"},
    {"ex_pages", single, "page_list", "TabPanel1", 4, {386, 273, 158, 22}, "", "d"},
    {"opalabel5", single, "QLabel", "TabPanel1", 4, {387, 296, 155, 20}, "e.g. 1,5-7,10 or All", "C"},
    {"save_opa_button", single, "QPushButton", "TabPanel1", 4, {401, 342, 125, 20}, "Save Preferences", "d"},
    {"opa_cnc", 0, "QRadioButton", "TabPanel1", 4, {430, 91, 62, 20}, "NONE", "c"},
    {"opa_cnc", 1, "QRadioButton", "TabPanel1", 4, {275, 116, 77, 20}, "CIRCLE", ""},
    {"opa_cnc", 3, "QRadioButton", "TabPanel1", 4, {573, 116, 106, 20}, "PLUS-MARK", ""},
    {"opa_cnc", 4, "QRadioButton", "TabPanel1", 4, {371, 116, 85, 20}, "SQUARE", ""},
    {"top_bottom", single, "QComboBox", "TabPanel1", 4, {535, 200, 120, 20}, "Top & Bottom|Top|Bottom", ""},
    // SETTINGS
    {"save_template", single, "QPushButton", "TabPanel1", 2, {575, 492, 171, 20}, "Save / Replace Template", ""},
    {"new_set", single, "QLineEdit", "TabPanel1", 2, {518, 458, 228, 22}, "", ""},
    {"GroupBox2", single, "QGroupBox", "TabPanel1", 2, {402, 74, 246, 146}, "QUALITY", ""},
    {"Label42", single, "QLabel", "GroupBox2", 2, {403, 125, 107, 20}, "Max. Resolution", "R"},
    {"min_res", single, "QLineEdit", "GroupBox2", 2, {512, 98, 35, 22}, "150", "R"},
    {"render", single, "QComboBox", "GroupBox2", 2, {422, 185, 171, 20},
     "Rendering Intent None|Perceptual|Saturation|Absolute Calorimetric|Relative Calorimetric", ""},
    {"GroupBox1", single, "QGroupBox", "TabPanel1", 2, {66, 75, 320, 362}, "LAYOUT", ""},
    {"gutter_y", single, "QLineEdit", "GroupBox1", 2, {183, 206, 60, 22}, "", "R"},
    {"Label37", single, "QLabel", "GroupBox1", 2, {86, 111, 32, 20}, "Fit in", "R"},
    {"cut_stack", single, "QCheckBox", "GroupBox1", 2, {78, 306, 100, 20}, "Cut & Stack", ""},
    {"row_col", single, "QComboBox", "GroupBox1", 2, {148, 376, 80, 18}, "Column|Row", ""},
    {"border_margin", single, "measure", "GroupBox1", 2, {289, 328, 46, 22}, "0", "R"},
    {"border_stroke", single, "measure", "GroupBox1", 2, {289, 350, 46, 22}, "0", "R"},
    {"shadow", single, "QCheckBox", "GroupBox1", 2, {289, 378, 77, 20}, "Shadow", ""},
    {"GroupBox3", single, "QGroupBox", "TabPanel1", 2, {402, 324, 427, 113}, "PAGE DESCRIPTION", ""},
    {"font_size", single, "QLineEdit", "GroupBox3", 2, {714, 377, 37, 22}, "10", "R"},
    {"desc_loc", single, "QComboBox", "GroupBox3", 2, {590, 406, 161, 20},
     "At Bottom|At Top|At Top & Bottom|In Binding Margin", ""},
    {"desc", single, "QLineEdit", "GroupBox3", 2, {549, 348, 202, 22}, "", "h"},
    // The reset for a new template, which the opening runs, chooses "Default Folder".
    {"output", 0, "QRadioButton", "TabPanel1", 2, {66, 443, 117, 20}, "Default Folder", "c"},
    {"output", 1, "QRadioButton", "TabPanel1", 2, {192, 443, 80, 20}, "Desktop", ""},
    {"output", 2, "QRadioButton", "TabPanel1", 2, {283, 444, 121, 20}, "Custom Folder", ""},
    {"output_folder_name", single, "QLineEdit", "TabPanel1", 2, {66, 467, 331, 22}, "", "r"},
    {"Label47", single, "QLabel", "TabPanel1", 2, {416, 458, 100, 20}, "Template Name", ""},
    // PAGE INFO
    {"var_list", single, "QTableWidget", "TabPanel1", 3, {66, 142, 762, 381},
     "Filename|Page|Substrate|Lamination|Fill Col|Sheet Col|Remarks||", ""},
    {"change_fb", single, "QCheckBox", "TabPanel1", 3, {66, 115, 157, 20}, "Change Front & Back", "c"},
    {"separate_lamination", single, "QCheckBox", "TabPanel1", 3, {381, 85, 140, 20}, "Save by lamination", ""},
    {"fill_col", single, "QLineEdit", "TabPanel1", 3, {555, 84, 80, 22}, "Stretch", "h"},
    {"fill_color_picker", single, "zaduv_color_picker", "TabPanel1", 3, {544, 115, 106, 20}, nullptr, ""},
    {"bg_name", single, "QLineEdit", "TabPanel1", 3, {662, 115, 160, 22}, "", "r"},
    // DEFAULTS
    {"co_name", single, "QLineEdit", "TabPanel1", 5, {545, 96, 264, 22}, "", ""},
    {"save_button", single, "QPushButton", "TabPanel1", 5, {537, 501, 80, 20}, "Save", "d"},
    {"olap_label4", single, "QLabel", "TabPanel1", 5, {162, 466, 117, 20}, "Default Back Text", "R"},
    {"dp_sizeb", single, "QLineEdit", "TabPanel1", 5, {768, 465, 34, 22}, "12", "R"},
    {"substrate_list", single, "QTableWidget", "TabPanel1", 5, {66, 112, 157, 254}, "Substrate Type", ""},
    {"UpDownArrows3", single, "up_down_arrows", "TabPanel1", 5, {361, 83, 13, 23}, nullptr, ""},
    {"default_canvas_back", single, "QLabel", "TabPanel1", 5, {547, 275, 216, 144}, nullptr, ""},
    {"Label43", single, "QLabel", "TabPanel1", 5, {387, 500, 93, 20}, "QR Code Size", "R"},
    {"unit_label", 12, "QLabel", "TabPanel1", 5, {311, 499, 30, 20}, "mm", "C"},
    // GENERATE PDF
    {"PushButton5", single, "QPushButton", "TabPanel1", 1, {496, 92, 167, 20}, "NEW", ""},
    {"sh_wd", single, "QLineEdit", "TabPanel1", 1, {496, 143, 65, 22}, "", "R"},
    {"unit_label", 0, "QLabel", "TabPanel1", 1, {564, 143, 31, 20}, "mm", "C"},
    // The opening reads the stored defaults, which leave "Zaduv Format" alone in the chooser.
    {"set_names", single, "QComboBox", "TabPanel1", 1, {500, 116, 167, 20}, "Zaduv Format", ""},
    {"file_list_single", single, "QTableWidget", "TabPanel1", 1, {221, 196, 457, 141},
     "Drop JPEG Files|Width|Height|Res|Split|Pages||||", "h"},
    {"action_button", single, "QPushButton", "TabPanel1", 1, {249, 435, 396, 78}, "Convert IMAGES to PDF", ""},
    {"progress", single, "QProgressBar", "action_button", 1, {260, 488, 374, 20}, nullptr, "h"},
    {"select_pages", single, "page_list_only", "TabPanel1", 1, {432, 393, 213, 22}, "All", ""},
    {"total", single, "QLabel", "TabPanel1", 1, {723, 316, 100, 33}, "0", "C"},
    {"UpDownArrows1", single, "up_down_arrows", "TabPanel1", 1, {685, 295, 13, 23}, nullptr, ""},
    {"combine_jpegs", single, "QCheckBox", "TabPanel1", 1, {220, 347, 132, 20}, "Combine Images", "c"},
    {"hor_ver", single, "QComboBox", "TabPanel1", 1, {460, 347, 59, 20}, "Hor|Ver", ""},
    {"blanks", single, "QComboBox", "TabPanel1", 1, {688, 224, 144, 20},
     "Add Blank/Default|Blank+Nil|Nil+Blank|Blank+Blank|Blank+Default|Default+NIl|Nil+Default|Default+Default|Default+Blank", "d"},
    {"cut_marks", single, "QCheckBox", "TabPanel1", 1, {657, 434, 88, 20}, "Cut Marks", "c"},
    {"empty", single, "QCheckBox", "TabPanel1", 1, {657, 454, 100, 20}, "Empty Blanks", ""},
    {"edit_button", single, "QPushButton", "TabPanel1", 1, {149, 275, 59, 20}, "EDIT", ""},
    {"Canvas1", single, "QLabel", "TabPanel1", 1, {780, 54, 50, 50}, nullptr, ""},
    {"unit_label", 4, "QLabel", "TabPanel1", 1, {373, 143, 32, 20}, "mm", ""},
    // Emptied and disabled with the binding margin that the opening empties.
    {"extend_image", single, "QLineEdit", "TabPanel1", 1, {318, 169, 50, 22}, "", "dR"},
    {"duplex", single, "QCheckBox", "TabPanel1", 1, {657, 414, 68, 20}, "Duplex", "c"},
    // The opening's reset for a new template checks "Duplex", beside which "One Side" may be chosen.
    {"one_side", single, "QCheckBox", "TabPanel1", 1, {737, 414, 83, 20}, "One Side", ""},
    {"PushButton23", single, "QPushButton", "TabPanel1", 1, {565, 520, 80, 20}, "CANCEL", ""},
    {"update_frequency", single, "QComboBox", "TabPanel1", 1, {372, 519, 80, 20}, "HIGH|LOW", ""},
    {"file_list", single, "QTableWidget", "TabPanel1", 1, {221, 201, 457, 141},
     "Drop IMAGE Files|Width|Height|Res|Split|Pages|||||", ""},
    {"unit_label", 7, "QLabel", "GroupBox1", 2, {222, 274, 32, 20}, "mm", "h"},
    {"unit_label", 13, "QLabel", "GroupBox1", 2, {339, 328, 32, 20}, "mm", "C"},
};

// Brings the different kinds of control to one string that can be compared with the table. The
// first matching cast decides, and whatever matches none falls through to the "text" property at
// the end.
QString shown_text(const QObject* control) {
    // Covers push buttons, check boxes and radio buttons alike. Qt takes a single ampersand in a
    // button's caption as a shortcut mark, so a visible one is stored doubled; "Cut && Stack"
    // comes back as "Cut & Stack", as the table writes it.
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text().replace("&&", "&");
    if (auto* group = qobject_cast<const QGroupBox*>(control)) return group->title();
    // Joins the rows in their order, so a row added, dropped or moved fails the comparison. A
    // pop-up without rows gives an empty string.
    if (auto* popup = qobject_cast<const QComboBox*>(control)) {
        QStringList rows;
        for (int row = 0; row < popup->count(); ++row) rows << popup->itemText(row);
        return rows.join('|');
    }
    if (auto* panel = qobject_cast<const QTabWidget*>(control)) {
        QStringList tabs;
        for (int tab = 0; tab < panel->count(); ++tab) tabs << panel->tabText(tab);
        return tabs.join('|');
    }
    if (auto* list = qobject_cast<const QTableWidget*>(control)) {
        QStringList headings;
        // A column without a header item adds an empty string instead of being skipped, so the
        // bars also fix the number of columns. "Filename|...|Remarks||" stands for seven named
        // columns and two unnamed ones, nine in total.
        for (int column = 0; column < list->columnCount(); ++column)
            headings << (list->horizontalHeaderItem(column) ? list->horizontalHeaderItem(column)->text() : QString());
        return headings.join('|');
    }
    // Labels and line edits end here, both having a "text" property. A control without one yields
    // an invalid QVariant and so an empty string.
    return control->property("text").toString();
}

// The mask drops the vertical part, which would otherwise spoil the comparison with AlignRight or
// AlignHCenter in state_of. Controls that are neither fields nor labels count as left-aligned and
// so get no letter.
Qt::Alignment horizontal_alignment(const QWidget* control) {
    if (auto* field = qobject_cast<const QLineEdit*>(control)) return field->alignment() & Qt::AlignHorizontal_Mask;
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->alignment() & Qt::AlignHorizontal_Mask;
    return Qt::AlignLeft;
}

QString state_of(const QWidget* control) {
    QString state;
    // isEnabled() takes the ancestors into account, so a control inside a disabled container gets
    // the letter as well.
    if (!control->isEnabled()) state += 'd';
    // Asks whether the control would show if its parent did. With isVisible() the controls on the
    // tabs that are not in front would count as hidden, though nothing hid them.
    if (!control->isVisibleTo(control->parentWidget())) state += 'h';
    // A button that cannot be checked answers false here, so plain push buttons never get this
    // letter.
    if (auto* button = qobject_cast<const QAbstractButton*>(control); button && button->isChecked()) state += 'c';
    if (auto* field = qobject_cast<const QLineEdit*>(control); field && field->isReadOnly()) state += 'r';
    const Qt::Alignment align = horizontal_alignment(control);
    if (align == Qt::AlignRight) state += 'R';
    if (align == Qt::AlignHCenter) state += 'C';
    return state;
}

class image_pdf_window : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::pref_unit = "mm";
        Module1::copyright = "(c) notice";
        Module1::fonts = {"Sans", "Serif"};
        Module1::font_types = {"Normal", "Bold", "Italic", "BoldItalic"};
        Module1::default_font = "Serif";
        // Stands for the entry of an open module. Closing the window takes one such entry out
        // again, which closing_removes_its_name_and_the_hook checks.
        Module1::openwindows = {"image_pdf"};
        open();
    }
    // Closing here keeps the tests apart, because instance() hands out the window that is still
    // open. After a test that closed the window itself the pointer arrives here already null.
    void TearDown() override { close_and_flush(window); }

    // As the launcher opens a module: a window that deletes itself on closing.
    void open() {
        window = image_pdf::instance();
        // Without this attribute close() would merely hide the window, the QPointer would not turn
        // null, and reopening would not start from a new object.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    }

    // The two lookups do not stand in for each other: an array such as unit_label is not found by
    // name alone, as arrays_run_from_zero_without_a_gap checks. The result is null for an unknown
    // control.
    QObject* registered(const char* name, int index) const {
        return index == no_index ? window->registry().by_name(name) : window->registry().by_name_index(name, index);
    }

    QPointer<image_pdf> window;
};

TEST_F(image_pdf_window, window_frame) {
    EXPECT_EQ(window->objectName(), "image_pdf");
    EXPECT_EQ(window->windowTitle(), "IMAGE to PDF");
    EXPECT_EQ(window->size(), QSize(900, 600));
    // Equal limits mean that the user cannot resize the window. Together with the line above they
    // pin it to 900 x 600.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window->TabPanel1()->currentIndex(), 0);
    EXPECT_EQ(window->copyright_label()->text(), "(c) notice");
}

TEST_F(image_pdf_window, sample_of_controls_matches_the_layout) {
    for (const expected_control& expected : sample) {
        // Goes into the messages, since the loop runs through many rows and a bare failure would
        // not tell which one it was, as with "unit_label 12".
        const QString id = QStringLiteral("%1 %2").arg(expected.name).arg(expected.index);
        QObject* object = registered(expected.name, expected.index);
        // An assertion and not an expectation, because the following lines use the pointer. It
        // ends the whole test, so the rows after a missing control are not looked at.
        ASSERT_NE(object, nullptr) << id.toStdString();
        auto* control = qobject_cast<QWidget*>(object);
        // The registry also holds objects that are not widgets, such as threads and a timer. A
        // table row naming one of those would stop here.
        ASSERT_NE(control, nullptr) << id.toStdString();
        EXPECT_STREQ(control->metaObject()->className(), expected.class_name) << id.toStdString();

        const QWidget* parent = control->parentWidget();
        // In the table "TabPanel1" means that the control lies directly on a page. Its real parent
        // is then the page widget and not the QTabWidget, so the parent is compared with the page
        // and not by name.
        if (expected.tab > 0 && QString(expected.parent) == "TabPanel1") {
            EXPECT_EQ(parent, window->TabPanel1()->widget(expected.tab - 1)) << id.toStdString();
        } else if (*expected.parent) {
            EXPECT_EQ(parent->objectName(), expected.parent) << id.toStdString();
            // Climbs from the named parent until it meets a widget that the tab panel knows as a
            // page; indexOf() gives -1 for the others. For Label42 the way is GroupBox2, then page
            // 1, which matches tab 2.
            const QWidget* page = parent;
            while (page && window->TabPanel1()->indexOf(const_cast<QWidget*>(page)) < 0) page = page->parentWidget();
            EXPECT_EQ(window->TabPanel1()->indexOf(const_cast<QWidget*>(page)), expected.tab - 1) << id.toStdString();
        } else {
            EXPECT_EQ(parent, window.data()) << id.toStdString();
        }

        // mapTo() adds up the offsets of the containers in between, so a control in a group box
        // and one directly on a page are measured from the same corner.
        EXPECT_EQ(QRect(control->mapTo(window.data(), QPoint(0, 0)), control->size()), expected.place)
            << id.toStdString();
        if (expected.shown) {
            EXPECT_EQ(shown_text(control), expected.shown) << id.toStdString();
        }
        EXPECT_EQ(state_of(control), expected.state) << id.toStdString();
    }
}

TEST_F(image_pdf_window, fonts_and_colours_of_the_layout) {
    EXPECT_TRUE(window->total()->font().bold());
    EXPECT_EQ(window->total()->font().pixelSize(), 24);
    EXPECT_TRUE(window->name_sort()->font().bold());
    EXPECT_EQ(window->opalabel7()->font().pixelSize(), 10);
    // Fields draw their text with the Text role and labels with WindowText, so the role follows
    // the kind of control. Naming the Active group keeps the result independent of the window's
    // focus and of whether the control is disabled.
    EXPECT_EQ(window->max_res()->palette().color(QPalette::Active, QPalette::Text), QColor(0xff, 0, 0));
    EXPECT_EQ(window->Label44()->palette().color(QPalette::Active, QPalette::WindowText), QColor(0x00, 0x6b, 0x31));
    EXPECT_EQ(window->max_quality()->palette().color(QPalette::Active, QPalette::Text), QColor(0x00, 0x6a, 0x30));
    EXPECT_EQ(window->opalabel6()->palette().color(QPalette::Active, QPalette::WindowText), QColor(0x00, 0x00, 0x82));
    EXPECT_EQ(window->olap_label3()->palette().color(QPalette::Active, QPalette::WindowText), QColor(0x00, 0x8a, 0x39));
    for (int index = 8; index <= 11; ++index)
        EXPECT_EQ(window->unit_label(index)->palette().color(QPalette::Active, QPalette::WindowText), QColor(128, 128, 128)) << index;
    EXPECT_EQ(window->unit_label(0)->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
}

TEST_F(image_pdf_window, lists_show_their_columns_and_hide_the_data_columns) {
    // The visible columns come first and the hidden ones follow, so one number describes both.
    // widths needs an entry for every visible column, as it is indexed by column below.
    struct list_case { QTableWidget* list; int visible; std::vector<int> widths; };
    const list_case cases[] = {
        {window->file_list(), 6, {150, 70, 70, 50, 50, 50}},
        {window->file_list_single(), 6, {150, 70, 70, 50, 50, 50}},
        {window->var_list(), 7, {125, 50, 140, 140, 75, 75, 140}},
    };
    for (const auto& [list, visible, widths] : cases) {
        for (int column = 0; column < list->columnCount(); ++column) {
            // For file_list, with eleven columns and six visible, columns 0 to 5 must show and 6
            // to 10 must be hidden.
            EXPECT_EQ(list->isColumnHidden(column), column >= visible) << list->objectName().toStdString() << column;
            // Qt reports a width of 0 for a hidden column, so widths are compared for the visible
            // ones alone.
            if (column < visible) {
                EXPECT_EQ(list->columnWidth(column), widths[column]);
            }
        }
        EXPECT_EQ(list->rowCount(), 0);
        EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_FALSE(list->showGrid());
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(list->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    }
    // The image list covers the older one.
    EXPECT_GT(window->file_list()->parentWidget()->children().indexOf(window->file_list()),
              window->file_list()->parentWidget()->children().indexOf(window->file_list_single()));
}

// The cells of the page table, the image list and the substrate and lamination lists are ruled
// along their tops and their left edges.
TEST_F(image_pdf_window, lists_rule_their_rows_as_laid_out) {
    struct rule_case { QTableWidget* list; int column; bool left_edges; };
    for (const auto& [list, column, left_edges] :
         {rule_case{window->var_list(), 1, true}, rule_case{window->file_list(), 1, true},
          rule_case{window->substrate_list(), 0, true}, rule_case{window->lamination_list(), 0, true}}) {
        // The test looks at the second row, whose top edge borders on another row and not on the
        // edge of the viewport.
        list->setRowCount(2);
        // A white ground has a grey value of 255, far above the threshold used below, so a dark
        // pixel must come from a rule.
        list->setStyleSheet("QTableWidget { background: white; }");
        // Takes the viewport and not the whole list, because visualRect() answers in viewport
        // coordinates; with the header in the picture the points would be off.
        const QImage picture = list->viewport()->grab().toImage();
        const QRect second_row = list->visualRect(list->model()->index(1, column));
        const auto dark = [&](QPoint at) { return qGray(picture.pixel(at)) < 200; };
        EXPECT_TRUE(dark({second_row.center().x(), second_row.top()})) << list->objectName().toStdString();
        // The cells hold no items, so the centre must stay light. This shows that the dark edge is
        // a line and not a filled cell.
        EXPECT_FALSE(dark(second_row.center())) << list->objectName().toStdString();
        EXPECT_EQ(dark({second_row.left(), second_row.center().y()}), left_edges) << list->objectName().toStdString();
    }
}

TEST_F(image_pdf_window, every_control_is_registered_named_and_inside_its_parent) {
    const auto& entries = window->registry().entries();
    // Has to be changed together with the counts by class further down, and with the number of
    // names if the new control has a name of its own.
    ASSERT_EQ(entries.size(), 198u);
    std::set<QString> names;
    std::set<QString> object_names;
    std::map<QString, int> by_class;
    for (const auto& entry : entries) {
        names.insert(entry.name);
        // An array member gets its index appended, so unit_label 4 is the object "unit_label_4",
        // while a single control bears its registry name unchanged.
        const QString object_name =
            entry.index == no_index ? entry.name : QStringLiteral("%1_%2").arg(entry.name).arg(entry.index);
        EXPECT_EQ(entry.control->objectName(), object_name);
        object_names.insert(object_name);
        ++by_class[entry.control->metaObject()->className()];
        if (auto* control = qobject_cast<QWidget*>(entry.control); control && control != window->TabPanel1()) {
            // A control on a tab lies inside the tab panel, as the layout places it in window
            // coordinates; any other inside its own container.
            const QWidget* parent = control->parentWidget();
            // True for controls directly on a tab page. Those inside a group box or a button are
            // measured against that container in its own coordinates.
            const bool on_page = window->TabPanel1()->indexOf(const_cast<QWidget*>(parent)) >= 0;
            // The panel is a direct child of the window, so its geometry is already in window
            // coordinates and fits the mapped place of the control.
            const QRect parent_rect = on_page ? window->TabPanel1()->geometry() : parent->rect();
            const QRect place = on_page ? QRect(control->mapTo(window.data(), QPoint(0, 0)), control->size())
                                        : control->geometry();
            EXPECT_TRUE(parent_rect.contains(place)) << object_name.toStdString();
        }
    }
    // The three arrays have 15 + 5 + 3 = 23 members but three names: 198 - 23 + 3 = 178.
    EXPECT_EQ(names.size(), 178u);
    // As many object names as entries means that no two controls share one, so a search by object
    // name is unambiguous.
    EXPECT_EQ(object_names.size(), 198u);
    // Labels and canvases are both QLabel: 57 labels and 4 canvases.
    EXPECT_EQ(by_class["QLabel"], 61);
    EXPECT_EQ(by_class["QLineEdit"], 37);
    EXPECT_EQ(by_class["QCheckBox"], 28);
    EXPECT_EQ(by_class["QPushButton"], 29);  // 27 push buttons and 2 bevel buttons
    EXPECT_EQ(by_class["QComboBox"], 13);
    EXPECT_EQ(by_class["QRadioButton"], 8);
    EXPECT_EQ(by_class["QTableWidget"], 5);
    EXPECT_EQ(by_class["QGroupBox"], 3);
    EXPECT_EQ(by_class["up_down_arrows"], 3);
    EXPECT_EQ(by_class["QThread"], 2);
    EXPECT_EQ(by_class["measure"], 2);
    // These seven classes occur once each. With the counts above they add up to 198, so a control
    // of a class not listed here would upset the sum. A class that is missing altogether reads as
    // 0, because the map creates the entry on access.
    for (const char* one : {"QTabWidget", "QFrame", "QProgressBar", "QTimer", "page_list", "page_list_only",
                            "zaduv_color_picker"})
        EXPECT_EQ(by_class[one], 1) << one;
}

TEST_F(image_pdf_window, arrays_run_from_zero_without_a_gap) {
    const std::pair<const char*, int> arrays[] = {{"unit_label", 15}, {"opa_cnc", 5}, {"output", 3}};
    for (const auto& [name, members] : arrays) {
        for (int index = 0; index < members; ++index)
            EXPECT_NE(window->registry().by_name_index(name, index), nullptr) << name << index;
        // The first index past the end must find nothing, which together with the loop fixes the
        // exact size of the array.
        EXPECT_EQ(window->registry().by_name_index(name, members), nullptr) << name;
        EXPECT_EQ(window->registry().by_name(name), nullptr) << name;  // only by index
    }
    // The typed accessors answer an index past the end with null too, just as the registry does.
    EXPECT_EQ(window->unit_label(15), nullptr);
    EXPECT_EQ(window->opa_cnc(5), nullptr);
    EXPECT_EQ(window->output(3), nullptr);
}

TEST_F(image_pdf_window, radio_arrays_are_groups_of_their_own) {
    window->opa_cnc(4)->click();
    EXPECT_FALSE(window->opa_cnc(0)->isChecked());
    window->output(1)->click();
    // The click on an output button must leave the chosen mark alone, though both are radio
    // buttons in the same window.
    EXPECT_TRUE(window->opa_cnc(4)->isChecked());
    window->output(2)->click();
    EXPECT_FALSE(window->output(1)->isChecked());
}

TEST_F(image_pdf_window, opening_sets_the_working_state) {
    EXPECT_FALSE(window->thread_timer()->isActive());
    EXPECT_EQ(window->thread_timer()->interval(), 1000);
    EXPECT_FALSE(window->progress()->isVisible());
    EXPECT_EQ(window->bind_margin()->text(), "");
    EXPECT_EQ(window->desc_margin()->text(), "");
    EXPECT_EQ(window->max_quality()->text(), "90");
    EXPECT_EQ(window->data.default_quality, 90);
    EXPECT_TRUE(window->opa_cnc(0)->isChecked());
    // These fields lie on the fourth page, which is not in front, so the question is whether they
    // would show on that page; isVisible() would be false for them.
    for (QWidget* field : std::initializer_list<QWidget*>{window->opa_dia(), window->s_margin(), window->t_margin(),
                                                          window->w_margin(), window->ex_pages()})
        EXPECT_TRUE(field->isVisibleTo(window->TabPanel1()->widget(3)));
    EXPECT_EQ(window->font_name()->currentText(), "Serif");
    EXPECT_EQ(window->font_type()->currentText(), "Normal");
    EXPECT_EQ(window->font_type()->count(), 4);
    EXPECT_EQ(window->fill_col()->text(), window->fill_color_picker()->color_value(0));
    EXPECT_TRUE(window->data.paper.isEmpty());
    // An index of -1 is Qt's value for no row chosen.
    EXPECT_EQ(window->substrate_picker()->currentIndex(), -1);
}

TEST_F(image_pdf_window, fill_col_follows_the_colour_pop_up) {
    // A choice made by the program, without a click, must reach the field as well. The expected
    // text has four parts, cyan in full and the others at zero.
    window->fill_color_picker()->setCurrentText("Cyan");
    EXPECT_EQ(window->fill_col()->text(), "1 0 0 0");
}

// Escape once pressed "Save / Replace Template" and stored a template unasked.
TEST_F(image_pdf_window, escape_presses_no_button) {
    // The spy must be connected before the key is sent, since it records just the signals emitted
    // after its creation.
    QSignalSpy pressed(window->save_template(), &QPushButton::clicked);
    QTest::keyClick(window.data(), Qt::Key_Escape);
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(image_pdf_window, album_name_dialog_reads_the_layout_fields_while_open) {
    window->rows()->setText("2");
    window->columns()->setText("3");
    window->gutter_x()->setText("4.00");
    window->gutter_y()->setText("5.00");
    // The hook is called on the next line, so the test stops if it is not set. The fields were
    // filled after the opening, so the hook must read them when called and not keep what they held
    // when it was set.
    ASSERT_TRUE(get_zaduv_name::read_album_layout);
    const auto layout = get_zaduv_name::read_album_layout();
    EXPECT_EQ(layout.rows, "2");
    EXPECT_EQ(layout.columns, "3");
    EXPECT_EQ(layout.gutter_x, "4.00");
    EXPECT_EQ(layout.gutter_y, "5.00");
}

TEST_F(image_pdf_window, closing_removes_its_name_and_the_hook) {
    // The name is listed twice to show that closing removes a single entry and leaves the other
    // names in their order.
    Module1::openwindows = {"pdf_info", "image_pdf", "image_pdf"};
    close_and_flush(window);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(Module1::openwindows, QStringList({"pdf_info", "image_pdf"}));
    // The hook reads fields of this window, so it must not outlive it.
    EXPECT_FALSE(get_zaduv_name::read_album_layout);
}

TEST_F(image_pdf_window, opening_again_starts_from_the_design_state) {
    image_pdf* first = window;
    // From here to the closing both the controls and the window's data are moved away from their
    // opening values, so that a leftover of either kind would show in the new window.
    window->TabPanel1()->setCurrentIndex(3);
    window->split_jpeg()->setChecked(true);
    window->sh_wd()->setText("320.00");
    window->opa_cnc(2)->click();
    window->data.pdf_pages_saved << "3";
    window->data.pages.total_pages = 4;
    // The deletion must be complete before open() runs, since instance() returns a window that
    // still exists.
    close_and_flush(window);
    open();
    EXPECT_NE(window.data(), nullptr);
    EXPECT_EQ(image_pdf::instance(), window.data());
    EXPECT_EQ(window->TabPanel1()->currentIndex(), 0);
    EXPECT_FALSE(window->split_jpeg()->isChecked());
    EXPECT_EQ(window->sh_wd()->text(), "");
    EXPECT_TRUE(window->opa_cnc(0)->isChecked());
    EXPECT_TRUE(window->data.pdf_pages_saved.isEmpty());
    EXPECT_EQ(window->data.pages.total_pages, 0);
    EXPECT_EQ(window->registry().entries().size(), 198u);
    (void)first;
}

TEST_F(image_pdf_window, the_launcher_reaches_the_open_window) {
    register_image_pdf_window();
    const module_opener opener = registered_module_window("image_pdf");
    ASSERT_TRUE(opener);
    // The opener must lead to the window already open and not create a second one.
    EXPECT_EQ(opener(), window.data());
    // The registration is shared by the whole process, so it is replaced by an empty opener to
    // keep it from reaching later tests.
    register_module_window("image_pdf", {});
}

// The unit labels and the code sizes follow the user's unit.
struct unit_case {
    const char* unit;
    // The expected texts of the code size fields, written with two decimals in the unit of the
    // case.
    const char* bar_width;
    const char* bar_height;
    const char* qr_side;
};

// GoogleTest finds this overload through the namespace of the type and then prints the unit in its
// messages instead of the raw bytes of the struct.
void PrintTo(const unit_case& c, std::ostream* os) { *os << c.unit; }

// Does not build on image_pdf_window, whose SetUp would open the window in millimetres before the
// test could set its own unit.
class image_pdf_units : public ::testing::TestWithParam<unit_case> {};

TEST_P(image_pdf_units, unit_labels_and_code_sizes_follow_the_user_unit) {
    const unit_case c = GetParam();
    // Must come before instance(), because the labels and sizes are expected to be in this unit
    // without any further call.
    Module1::pref_unit = c.unit;
    Module1::openwindows = {"image_pdf"};
    QPointer<image_pdf> window = image_pdf::instance();
    window->setAttribute(Qt::WA_DeleteOnClose);
    for (int index = 0; index < 15; ++index) EXPECT_EQ(window->unit_label(index)->text(), c.unit) << index;
    EXPECT_EQ(window->bc_w()->text(), c.bar_width);
    EXPECT_EQ(window->bc_h()->text(), c.bar_height);
    EXPECT_EQ(window->bc_s()->text(), c.qr_side);
    close_and_flush(window);
}

// The three cases describe the same lengths, 30, 10 and 25 mm. Divided by 25.4 they give 1.181,
// 0.394 and 0.984, shown as 1.18, 0.39 and 0.98 inches; divided by 10 they give the centimetres.
INSTANTIATE_TEST_SUITE_P(units, image_pdf_units,
                         ::testing::Values(unit_case{"mm", "30.00", "10.00", "25.00"},
                                           unit_case{"in", "1.18", "0.39", "0.98"},
                                           unit_case{"cm", "3.00", "1.00", "2.50"}),
                         named_by<&unit_case::unit>{});

}  // namespace
