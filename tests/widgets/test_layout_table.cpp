// Windows built from a layout table: every control made of its kind, under its name, where the
// table places it and in the state it opens in.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <map>

#include "widgets/layout_table.h"

namespace {

using enum control_kind;

// A root lying at 40, 30 of the window; a tab panel on it, a group box on its second page and a
// field inside the group box. Every place is in window coordinates.
const layout_record table[] = {
    {.name = "note", .kind = label, .place = {60, 40, 100, 20}, .text = "Cut && Stack", .align = text_align::centre},
    {.name = "panel", .kind = tab_panel, .place = {50, 50, 600, 400}, .text = "FIRST\rSECOND"},
    {.name = "box", .kind = group_box, .parent = "panel", .tab = 2, .place = {80, 120, 300, 200}, .text = "LAYOUT"},
    {.name = "gutter", .kind = measure, .parent = "box", .tab = 2, .place = {100, 160, 60, 22}, .text = "3",
     .flags = read_only, .align = text_align::right},
    {.name = "unit_label", .index = 0, .kind = label, .parent = "box", .tab = 2, .place = {170, 160, 31, 20},
     .text = "mm"},
    {.name = "unit_label", .index = 1, .kind = label, .parent = "panel", .tab = 1, .place = {70, 100, 31, 20},
     .text = "mm", .flags = hidden},
    {.name = "duplex", .kind = check_box, .parent = "panel", .tab = 1, .place = {70, 130, 90, 20},
     .text = "Cut && Stack", .value = 1, .flags = disabled | bold},
    {.name = "repeat", .kind = popup_menu, .parent = "panel", .tab = 1, .place = {70, 160, 120, 20},
     .text = "Off\rOn\rPage Wise", .value = 2},
    {.name = "arrows", .kind = own, .parent = "panel", .tab = 1, .place = {200, 160, 13, 23}},
    {.name = "plate", .kind = label, .place = {60, 460, 40, 20}, .text = "Plate", .flags = colour_when_disabled,
     .colour = 0xff006400, .platform_point_size = 10},
};

// Each test gets a freshly built window, because gtest makes a new fixture and calls SetUp for
// every TEST_F. The build is checked from two sides: through the widgets found in the window, and
// through the two maps filled by callbacks while the table is worked through.
class layout_table : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is a child of the window, which deletes it and the controls beneath it. No test
        // has to free a widget.
        root = new QWidget(&window);
        root->setGeometry(40, 30, 800, 500);
        // The frame's origin has to repeat the root's position in the window, since the table
        // counts from the window's corner and Qt places a child relative to its parent. The note
        // at 60, 40 therefore belongs at 20, 10 of the root.
        const layout_frame frame{root, {40, 30}, [this](const layout_record& record, QWidget* container) {
                                     // The hook notes the container it was handed and makes a bare
                                     // button on it. It sets neither name nor size, so what the
                                     // last test finds of these was given by build_layout.
                                     own_made.emplace(record.name, container);
                                     return new QPushButton(container);
                                 }};
        // The key is the object name, so the name must be set before this callback runs. emplace
        // keeps the first entry of a repeated key, so two controls of one name would leave the map
        // shorter than the table.
        build_layout(table, frame, [this](QObject* control, const layout_record& record) {
            made.emplace(control->objectName(), &record);
        });
        window.resize(900, 600);
    }
    template <class Control>
    Control* control(const char* name) const {
        // The search goes through all descendants and matches subclasses too. It gives null when
        // either the name or the type fails to match, and most callers use the result unchecked.
        return window.findChild<Control*>(name);
    }
    QRect window_place(const char* name) const {
        // mapTo adds up the offsets of the parents between the widget and the window, so the
        // result compares directly with a record's place. The widget must exist and lie inside the
        // window.
        const auto* widget = control<QWidget>(name);
        return {widget->mapTo(&window, QPoint(0, 0)), widget->size()};
    }

    QWidget window;
    QWidget* root = nullptr;
    // Keyed by object name. The records are those of the static table, so the pointers outlive
    // every fixture.
    std::map<QString, const layout_record*> made;
    // Keyed by record name. The value is the container passed to the hook, not the control made on
    // it.
    std::map<QString, QWidget*> own_made;
};

TEST_F(layout_table, names_single_controls_by_name_and_array_members_by_name_and_index) {
    ASSERT_EQ(made.size(), std::size(table));
    for (const char* name : {"note", "panel", "box", "gutter", "unit_label_0", "unit_label_1", "duplex", "repeat",
                             "arrows", "plate"})
        EXPECT_NE(control<QObject>(name), nullptr) << name;
    // The bare name of an array must find nothing: its members carry the index as a suffix, even
    // the one with index 0.
    EXPECT_EQ(control<QObject>("unit_label"), nullptr);
    EXPECT_EQ(made.at("unit_label_1")->index, 1);
}

TEST_F(layout_table, places_every_control_where_the_table_says_in_the_window) {
    // Positions inside a tab panel depend on its own layout, which is settled once the window is
    // shown.
    window.show();
    auto* panel = control<QTabWidget>("panel");
    struct place_case { const char* name; int page; const char* container; };  // page 0: not on the panel
    const place_case cases[] = {
        {"note", 0, ""}, {"panel", 0, ""}, {"box", 2, "page"}, {"gutter", 2, "box"}, {"unit_label_0", 2, "box"},
        {"duplex", 1, "page"}, {"repeat", 1, "page"},
    };
    for (const auto& [name, page, container] : cases) {
        // The table counts tabs from 1 and Qt from 0, so page 2 is index 1. The page is made
        // current before measuring because the panel lays out its current page.
        if (page > 0) panel->setCurrentIndex(page - 1);
        EXPECT_EQ(window_place(name), made.at(name)->place) << name;
        const QWidget* parent = control<QWidget>(name)->parentWidget();
        const QString expected = container;
        // A record whose parent is the panel has the tab's page as its Qt parent, not the panel
        // itself. The gutter also carries a tab number, yet its parent is the group box.
        if (expected.isEmpty()) EXPECT_EQ(parent, root) << name;
        else if (expected == "page") EXPECT_EQ(parent, panel->widget(page - 1)) << name;
        else EXPECT_EQ(parent->objectName(), expected) << name;
    }
}

TEST_F(layout_table, opens_each_control_with_its_caption_and_states) {
    EXPECT_EQ(control<QLabel>("note")->text(), "Cut & Stack");  // a plain text shows the "&" itself
    EXPECT_EQ(control<QLabel>("note")->alignment(), Qt::AlignCenter);
    EXPECT_EQ(control<QTabWidget>("panel")->tabText(1), "SECOND");
    EXPECT_EQ(control<QGroupBox>("box")->title(), "LAYOUT");
    auto* gutter = control<QLineEdit>("gutter");
    // The lookup as QLineEdit would accept a plain line edit as well, so the class name shows
    // which kind was really made.
    EXPECT_STREQ(gutter->metaObject()->className(), "measure");
    EXPECT_EQ(gutter->text(), "3");
    EXPECT_TRUE(gutter->isReadOnly());
    // The table gives just the horizontal side; the vertical centring is expected in addition.
    EXPECT_EQ(gutter->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_TRUE(control<QWidget>("unit_label_1")->isHidden());
    auto* duplex = control<QCheckBox>("duplex");
    EXPECT_EQ(duplex->text(), "Cut && Stack");  // a caption keeps its mnemonic form
    EXPECT_TRUE(duplex->isChecked());
    EXPECT_FALSE(duplex->isEnabled());
    EXPECT_TRUE(duplex->font().bold());
    EXPECT_FALSE(control<QLabel>("note")->font().bold());
    auto* repeat = control<QComboBox>("repeat");
    EXPECT_EQ(repeat->count(), 3);
    // The value counts the entries from 0, so 2 picks the third of the three texts parted by "\r".
    EXPECT_EQ(repeat->currentText(), "Page Wise");
    auto* plate = control<QLabel>("plate");
    EXPECT_EQ(plate->font().pointSize(), 10);
    // 0xff006400 is opaque with red 0, green 0x64 = 100 and blue 0. The disabled group is checked
    // as well because a style's palette normally greys disabled text.
    for (const auto group : {QPalette::Active, QPalette::Disabled})
        EXPECT_EQ(plate->palette().color(group, QPalette::WindowText), QColor(0, 100, 0)) << group;
}

TEST_F(layout_table, a_windows_own_kind_is_made_by_its_hook_on_its_container) {
    ASSERT_EQ(own_made.size(), 1u);
    auto* panel = control<QTabWidget>("panel");
    // Tab 1 of the record is page index 0, and the hook must receive that page rather than the
    // panel.
    EXPECT_EQ(own_made.at("arrows"), panel->widget(0));
    auto* arrows = control<QPushButton>("arrows");
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(arrows->parentWidget(), panel->widget(0));
    EXPECT_EQ(arrows->size(), QSize(13, 23));
}

}  // namespace
