// The launcher's unit choice, module launching and quitting.
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTimer>

#include "app/main_menu.h"
#include "app/module_placeholder.h"
#include "launcher_driver.h"
#include "settings_fixture.h"
#include "shared/module_windows.h"

namespace {

// Both texts are compared whole with what the launcher says, so a change of wording there has to
// be made here too.
const char* const unit_refused = "Please close all open windows before changing units.";
const char* const open_windows_question = "There are Open Windows. Do you wish to close them and logout?";

// Logs the order in which windows are asked to close.
class close_log : public QObject {
public:
    QStringList closed;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) closed << watched->objectName();
        // False lets the event go on to the window, which still closes and takes its name off the
        // list.
        return false;
    }
};

// A module window as a module library registers it: it removes its own name when it closes.
class registered_window : public QWidget {
public:
    // The object name is what open_window_named searches for and what closeEvent takes off the
    // open list, so it must be the module's registered name.
    explicit registered_window(const QString& name) { setObjectName(name); }
    void closeEvent(QCloseEvent*) override { remove_open_window(objectName()); }
};

}  // namespace

using launcher = settings_fixture;

// The fresh settings folder holds no pref.txt, so the launcher opens in "mm" on row 0 and both
// picks are real changes.
TEST_F(launcher, changes_the_unit_while_no_module_is_open) {
    main_menu window;
    window.unit_menu()->setCurrentIndex(1);
    EXPECT_EQ(Module1::pref_unit, "in");
    window.unit_menu()->setCurrentIndex(2);
    EXPECT_EQ(Module1::pref_unit, "cm");
    EXPECT_TRUE(answers.log->messages.isEmpty());
}

TEST_F(launcher, refuses_a_unit_change_while_a_module_is_open) {
    struct Case {
        const char* stored_unit;
        const char* unit_in_force;  // set after the opening; nullptr: the stored one
        int picked_row;
        int row_after;
        const char* unit_after;
        bool refused;
    };
    const Case cases[] = {
        {"mm", nullptr, 1, 0, "mm", true},  // the pop-up goes back to the unit in force
        {"cm", nullptr, 1, 2, "cm", true},
        {"mm", "pt", 1, 1, "pt", true},     // no row for the unit in force: the pop-up stays where it was put
        {"mm", "IN", 1, 1, "in", false},    // the row of the unit in force is no change
    };
    for (const Case& c : cases) {
        // Written before the launcher is made, because the file is read only at its opening.
        write_settings_file("pref.txt", QByteArray("pref_unit~") + c.stored_unit);
        main_menu window;
        // Cleared after the opening, so that only messages caused by the pick are counted.
        answers.log->messages.clear();
        // Set behind the launcher's back: the pop-up still shows the stored unit's row, while the
        // unit in force is already another.
        if (c.unit_in_force) Module1::pref_unit = c.unit_in_force;
        // The name alone makes the launcher count a module as open; no window is needed. In the
        // second case the pop-up opens on row 2 for "cm", row 1 is picked and refused, and it
        // returns to row 2.
        Module1::openwindows = {"pdf_info"};
        window.unit_menu()->setCurrentIndex(c.picked_row);
        EXPECT_EQ(answers.log->messages, c.refused ? QStringList({unit_refused}) : QStringList()) << c.stored_unit;
        EXPECT_EQ(window.unit_menu()->currentIndex(), c.row_after) << c.stored_unit;
        EXPECT_EQ(Module1::pref_unit, c.unit_after) << c.stored_unit;
        Module1::openwindows.clear();
    }
}

TEST_F(launcher, opens_each_module_modally_and_forgets_it_once_closed) {
    main_menu window;
    for (const launcher_button& c : launcher_buttons) {
        // A QPointer turns null when its widget is destroyed, which tells a deleted window from
        // one that is merely hidden.
        QPointer<QWidget> opened;
        press_and_close(window.menu_member(c.index), c.module, [&](QWidget* module) {
            // A failed ASSERT leaves only this lambda, so the loop still goes on to the next
            // button.
            ASSERT_NE(module, nullptr) << c.module;
            opened = module;
            // Exactly one name: the module is listed while open, and those of the earlier rounds
            // are gone.
            EXPECT_EQ(Module1::openwindows, QStringList({c.module}));
            EXPECT_EQ(module->windowTitle(), c.title);
            EXPECT_EQ(module->windowModality(), Qt::ApplicationModal);
            EXPECT_EQ(QApplication::activeModalWidget(), module);
        });
        EXPECT_TRUE(Module1::openwindows.isEmpty()) << c.module;
        EXPECT_TRUE(opened.isNull()) << c.module;  // gone, so the next opening starts afresh
    }
    EXPECT_TRUE(answers.log->messages.isEmpty());
}

TEST_F(launcher, a_second_launch_of_an_open_module_does_nothing) {
    main_menu window;
    Module1::openwindows = {"combine"};
    // The name is listed but no window exists, so a launcher that ignored the list would open one
    // and the check would get it instead of null.
    press_and_close(window.menu_member(106), "combine", [](QWidget* module) { EXPECT_EQ(module, nullptr); });
    EXPECT_EQ(Module1::openwindows, QStringList({"combine"}));
    EXPECT_EQ(open_window_named("combine"), nullptr);
    EXPECT_TRUE(answers.log->messages.isEmpty());
}

TEST_F(launcher, opens_a_registered_module_window_in_place_of_its_placeholder) {
    main_menu window;
    int made = 0;
    QStringList registry_while_opening;
    register_module_window("pdf_info", [&made, &registry_while_opening] {
        ++made;
        // Copied inside the opener, since by the time the press returns the window has closed and
        // the list is empty again.
        registry_while_opening = Module1::openwindows;
        return new registered_window("pdf_info");
    });
    press_and_close(window.menu_member(115), "pdf_info", [](QWidget* module) {
        // The placeholder carries the same object name, so only the type shows which of the two
        // was opened.
        EXPECT_NE(dynamic_cast<registered_window*>(module), nullptr);
        EXPECT_EQ(Module1::openwindows, QStringList({"pdf_info"}));
    });
    // Registrations outlast the test and the settings fixture does not undo them; the opener holds
    // references to locals of this test, so it is replaced before they go.
    register_module_window("pdf_info", {});
    EXPECT_EQ(made, 1);
    EXPECT_EQ(registry_while_opening, QStringList({"pdf_info"}));  // listed before its opening runs
    EXPECT_TRUE(Module1::openwindows.isEmpty());
}

TEST_F(launcher, shows_the_unit_a_module_window_chose_once_it_has_closed) {
    main_menu window;
    register_module_window("single_copy", [] { return new registered_window("single_copy"); });
    // The check runs while the window is still open, so the unit changes under the launcher, which
    // has to bring its pop-up into line after the close. The empty message list below shows that
    // this was not taken for a refused change.
    press_and_close(window.menu_member(129), "single_copy", [](QWidget*) { Module1::pref_unit = "cm"; });
    register_module_window("single_copy", {});
    EXPECT_EQ(window.unit_menu()->currentText(), "cm");
    EXPECT_EQ(Module1::pref_unit, "cm");
    EXPECT_TRUE(answers.log->messages.isEmpty());
}

TEST_F(launcher, placeholder_is_one_instance_per_module_and_removes_only_its_own_name) {
    module_placeholder* first = module_placeholder::instance("combine");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(module_placeholder::instance("combine"), first);
    EXPECT_EQ(first->objectName(), "combine");
    EXPECT_EQ(module_placeholder::instance("help_single"), nullptr);  // no module of that name
    // "combine" is listed twice so that the close can be seen to remove one entry, the earlier,
    // and leave the other names in their order.
    Module1::openwindows = {"image_pdf", "combine", "pdf_info", "combine"};
    first->close();
    EXPECT_EQ(Module1::openwindows, QStringList({"image_pdf", "pdf_info", "combine"}));
    // The old pointer is only compared, not followed, since its window has been closed. This call
    // also makes a new instance, which the next line closes so that it is not left to later tests.
    EXPECT_NE(module_placeholder::instance("combine"), first);
    module_placeholder::instance("combine")->close();
}

class quitting : public launcher {
protected:
    // Module windows opened in this order, as the launcher would have opened them.
    void open_modules(const QStringList& names) {
        for (const QString& name : names) {
            // Listed even when no module has that name: instance() then gives null, and the entry
            // stands without a window.
            Module1::openwindows << name;
            if (QWidget* module = module_placeholder::instance(name)) {
                module->installEventFilter(&log);
                module->show();
            }
        }
    }
    close_log log;
};

TEST_F(quitting, with_no_module_open_asks_nothing_about_windows) {
    main_menu window;
    EXPECT_TRUE(window.close());
    // Only this question is ruled out, because a first run without pref.txt still asks whether to
    // save the preferences.
    EXPECT_FALSE(answers.log->questions.contains(open_windows_question));
}

TEST_F(quitting, no_keeps_every_window_open) {
    main_menu window;
    window.show();
    open_modules({"single_copy", "combine"});
    answers.log->answers = {false};
    window.PushButton1()->click();
    // The preferences question is missing too: "No" ends the quitting before it is reached.
    EXPECT_EQ(answers.log->questions, QStringList({open_windows_question}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(log.closed.isEmpty());
    EXPECT_EQ(Module1::openwindows, QStringList({"single_copy", "combine"}));
    // Placeholders are shared per module name, so those left open would be handed to the next test
    // that asks for them.
    for (const char* name : {"single_copy", "combine"}) module_placeholder::instance(name)->close();
}

TEST_F(quitting, yes_closes_the_modules_from_the_last_opened_to_the_first) {
    main_menu window;
    window.show();
    open_modules({"single_copy", "combine"});
    // Answers are used up in the order of the questions, so the first belongs to the open windows
    // and the second to the preferences.
    answers.log->answers = {true, false};  // close them; do not save the preferences
    window.PushButton1()->click();
    EXPECT_EQ(log.closed, QStringList({"combine", "single_copy"}));
    EXPECT_TRUE(Module1::openwindows.isEmpty());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(answers.log->questions, QStringList({open_windows_question, "Save Preferences ?"}));  // asked once
}

TEST_F(quitting, passes_over_an_entry_that_names_no_module) {
    main_menu window;
    open_modules({"help_single", "combine"});
    answers.log->answers = {true, false};
    // The close is accepted although a name is still listed: an entry without a window must not
    // hold up quitting.
    EXPECT_TRUE(window.close());
    EXPECT_EQ(log.closed, QStringList({"combine"}));
    // Names are removed by the closing windows themselves, so the entry that has none stays.
    EXPECT_EQ(Module1::openwindows, QStringList({"help_single"}));
}
