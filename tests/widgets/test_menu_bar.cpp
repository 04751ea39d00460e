/*
 * Checks the shared Edit menu: first its fixed entries, then what its commands do to real text
 * controls in a shown window. The menu bar is a single instance reached through
 * MenuBar1::instance(), and its entries are found by object name. The enabled state is brought up
 * to date when the menu is about to open, so the tests emit aboutToShow after a change of focus,
 * selection or clipboard and before reading the states. The commands act on the control that has
 * the focus, and the clipboard is shared by all tests, so those that depend on its content set it
 * first.
 */
#include <gtest/gtest.h>

#include "common/qt_print.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "widgets/menu_bar1.h"

namespace {

// Looked up afresh on each call; null if the bar has no menu of that name.
QMenu* edit_menu() { return MenuBar1::instance()->findChild<QMenu*>(QStringLiteral("EditMenu")); }

QAction* entry(const char* name) { return MenuBar1::instance()->findChild<QAction*>(QString::fromLatin1(name)); }

// As the user does it: open the menu, then pick the entry.
void choose(const char* name) {
    // Emitting the signal refreshes the entries without opening a popup, which would need closing
    // again.
    emit edit_menu()->aboutToShow();
    entry(name)->trigger();
}

TEST(menu_bar, one_edit_menu_built_once) {
    MenuBar1* bar = MenuBar1::instance();
    EXPECT_EQ(MenuBar1::instance(), bar);
    ASSERT_EQ(bar->actions().size(), 1);
    QMenu* menu = edit_menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("&Edit"));
    struct row {
        const char* name;
        const char* text;
        QKeySequence shortcut;
    };
    // The order is part of the check, as rows are matched to the actions by position. An empty
    // text marks a separator.
    const row rows[] = {
        {"EditUndo", "&Undo", QKeySequence::Undo},
        {"UntitledMenu1", "", QKeySequence()},
        {"EditCut", "Cu&t", QKeySequence::Cut},
        {"EditCopy", "&Copy", QKeySequence::Copy},
        {"EditPaste", "&Paste", QKeySequence::Paste},
        {"EditClear", "&Delete", QKeySequence()},  // the one command without a shortcut
        {"UntitledMenu0", "", QKeySequence()},
        {"EditSelectAll", "Select &All", QKeySequence::SelectAll},
    };
    const QList<QAction*> actions = menu->actions();
    // This must stop the test on a wrong count, since the loop below indexes eight actions.
    ASSERT_EQ(actions.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(actions[i]->objectName(), QString::fromLatin1(rows[i].name));
        EXPECT_EQ(actions[i]->isSeparator(), QByteArray(rows[i].text).isEmpty()) << rows[i].name;
        if (!actions[i]->isSeparator()) {
            EXPECT_EQ(actions[i]->text(), QString::fromLatin1(rows[i].text));
        }
        EXPECT_EQ(actions[i]->shortcut(), rows[i].shortcut) << rows[i].name;
    }
    // The standard keys above resolve by platform on both sides of the comparison; this pins one
    // of them to a literal sequence.
    EXPECT_EQ(entry("EditCopy")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
}

// A window with the menu bar and one control of each kind the Edit menu serves.
class edit_window : public ::testing::Test {
protected:
    QMainWindow window;
    // The controls start without a parent. SetUp puts them into the window's central widget, and
    // from then on the window deletes them.
    QLineEdit* field = new QLineEdit;
    QTextEdit* area = new QTextEdit;
    QPlainTextEdit* plain = new QPlainTextEdit;
    QPushButton* button = new QPushButton(QStringLiteral("OK"));

    void SetUp() override {
        // setMenuBar makes the window the parent of the shared bar, so the window's end would
        // delete it if TearDown did not detach it first.
        window.setMenuBar(MenuBar1::instance());
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(area), static_cast<QWidget*>(plain),
                           static_cast<QWidget*>(button)}) {
            layout->addWidget(w);
        }
        window.setCentralWidget(central);
        window.show();
        // A widget receives the keyboard focus only in the active window, and focus() relies on
        // that.
        QApplication::setActiveWindow(&window);
    }
    // The launcher owns the bar in the program; here the next test gets it back.
    void TearDown() override { window.menuBar()->setParent(nullptr); }

    // Returns void because ASSERT_EQ needs it. A failure there ends this helper, not the test that
    // called it.
    void focus(QWidget* w) {
        w->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w);
        emit edit_menu()->aboutToShow();
    }

    // Gives the names in menu order, so the expected lists must be written in that order too.
    QStringList enabled() const {
        QStringList names;
        for (QAction* action : edit_menu()->actions()) {
            if (!action->isSeparator() && action->isEnabled()) names << action->objectName();
        }
        return names;
    }
};

TEST_F(edit_window, commands_follow_what_the_focused_field_can_do) {
    // An empty clipboard keeps Paste disabled, and setText leaves no undo history, so Select All
    // is all that remains.
    QGuiApplication::clipboard()->clear();
    field->setText(QStringLiteral("hello"));
    field->setCursorPosition(5);
    focus(field);
    EXPECT_EQ(enabled(), QStringList({"EditSelectAll"}));

    field->setSelection(0, 2);
    emit edit_menu()->aboutToShow();
    EXPECT_EQ(enabled(), QStringList({"EditCut", "EditCopy", "EditClear", "EditSelectAll"}));

    // Cutting the selected "he" fills the clipboard and creates an undo step, which is why Undo
    // and Paste appear next while the commands needing a selection go.
    choose("EditCut");
    EXPECT_EQ(field->text(), QStringLiteral("llo"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("he"));
    emit edit_menu()->aboutToShow();
    EXPECT_EQ(enabled(), QStringList({"EditUndo", "EditPaste", "EditSelectAll"}));

    choose("EditUndo");
    EXPECT_EQ(field->text(), QStringLiteral("hello"));
    choose("EditSelectAll");
    EXPECT_EQ(field->selectedText(), QStringLiteral("hello"));
    // Delete must leave the clipboard alone: the paste that follows still gives the "he" cut
    // earlier, not "hello".
    choose("EditClear");
    EXPECT_EQ(field->text(), QString());
    choose("EditPaste");
    EXPECT_EQ(field->text(), QStringLiteral("he"));
}

TEST_F(edit_window, read_only_and_password_fields_keep_their_text) {
    // With text on the clipboard, a missing Paste can be put down to the field being read-only.
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    field->setText(QStringLiteral("fixed"));
    field->setReadOnly(true);
    focus(field);
    field->selectAll();
    emit edit_menu()->aboutToShow();
    EXPECT_EQ(enabled(), QStringList({"EditCopy", "EditSelectAll"}));

    field->setReadOnly(false);
    field->setEchoMode(QLineEdit::Password);
    field->selectAll();
    emit edit_menu()->aboutToShow();
    // A password field withholds Cut and Copy, which would reveal its text, but may still be
    // pasted into and emptied.
    EXPECT_EQ(enabled(), QStringList({"EditPaste", "EditClear", "EditSelectAll"}));
}

TEST_F(edit_window, text_areas_of_both_kinds) {
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    for (QWidget* w : {static_cast<QWidget*>(area), static_cast<QWidget*>(plain)}) {
        focus(w);
        // Unlike the line edit holding text, an empty area offers no Select All.
        EXPECT_EQ(enabled(), QStringList({"EditPaste"})) << w->metaObject()->className();
        choose("EditPaste");
        choose("EditSelectAll");
        emit edit_menu()->aboutToShow();
        EXPECT_EQ(enabled(), QStringList({"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}))
            << w->metaObject()->className();
        choose("EditClear");
        emit edit_menu()->aboutToShow();
        // Undo has to survive the deletion. QTextEdit::clear() would drop the history, so the
        // command must remove the text as an edit.
        EXPECT_EQ(enabled(), QStringList({"EditUndo", "EditPaste"})) << w->metaObject()->className();
    }
    EXPECT_TRUE(area->toPlainText().isEmpty());
    EXPECT_TRUE(plain->toPlainText().isEmpty());
}

TEST_F(edit_window, nothing_to_edit_outside_text_controls) {
    field->setText(QStringLiteral("hello"));
    // The selection stays in the field while the button takes the focus, so a command reaching the
    // wrong control would show as lost text.
    field->selectAll();
    focus(button);
    EXPECT_TRUE(enabled().isEmpty());
    choose("EditClear");
    EXPECT_EQ(field->text(), QStringLiteral("hello"));
}

}  // namespace
