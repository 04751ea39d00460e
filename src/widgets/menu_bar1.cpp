#include "widgets/menu_bar1.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

enum class edit_command { undo, cut, copy, paste, clear, select_all, none };

struct menu_entry {
    const char* name;
    const char* text;  // "-" for a separator
    QKeySequence::StandardKey shortcut;
    edit_command command;
};

const menu_entry edit_entries[] = {
    {"EditUndo", "&Undo", QKeySequence::Undo, edit_command::undo},
    {"UntitledMenu1", "-", QKeySequence::UnknownKey, edit_command::none},
    {"EditCut", "Cu&t", QKeySequence::Cut, edit_command::cut},
    {"EditCopy", "&Copy", QKeySequence::Copy, edit_command::copy},
    {"EditPaste", "&Paste", QKeySequence::Paste, edit_command::paste},
    {"EditClear", "&Delete", QKeySequence::UnknownKey, edit_command::clear},
    {"UntitledMenu0", "-", QKeySequence::UnknownKey, edit_command::none},
    {"EditSelectAll", "Select &All", QKeySequence::SelectAll, edit_command::select_all},
};

bool can_do(const QLineEdit& edit, edit_command command) {
    const bool writable = !edit.isReadOnly();
    // A password field shows no text, so none of it may leave the field.
    const bool visible_selection = edit.hasSelectedText() && edit.echoMode() == QLineEdit::Normal;
    switch (command) {
        case edit_command::undo: return writable && edit.isUndoAvailable();
        case edit_command::cut: return writable && visible_selection;
        case edit_command::copy: return visible_selection;
        case edit_command::paste: return writable && !QGuiApplication::clipboard()->text().isEmpty();
        case edit_command::clear: return writable && edit.hasSelectedText();
        case edit_command::select_all: return !edit.text().isEmpty();
        case edit_command::none: break;
    }
    return false;
}

// QTextEdit and QPlainTextEdit share these members without sharing a base class for them.
template <typename text_area>
bool can_do(const text_area& area, edit_command command) {
    const bool writable = !area.isReadOnly();
    const bool selection = area.textCursor().hasSelection();
    switch (command) {
        case edit_command::undo: return writable && area.document()->isUndoAvailable();
        case edit_command::cut: return writable && selection;
        case edit_command::copy: return selection;
        case edit_command::paste: return writable && area.canPaste();
        case edit_command::clear: return writable && selection;
        case edit_command::select_all: return !area.document()->isEmpty();
        case edit_command::none: break;
    }
    return false;
}

void delete_selection(QLineEdit& edit) { edit.del(); }

template <typename text_area>
void delete_selection(text_area& area) {
    QTextCursor cursor = area.textCursor();
    cursor.removeSelectedText();
    area.setTextCursor(cursor);
}

// The three controls name these slots alike.
template <typename text_control>
void carry_out(text_control& control, edit_command command) {
    switch (command) {
        case edit_command::undo: control.undo(); break;
        case edit_command::cut: control.cut(); break;
        case edit_command::copy: control.copy(); break;
        case edit_command::paste: control.paste(); break;
        case edit_command::clear: delete_selection(control); break;
        case edit_command::select_all: control.selectAll(); break;
        case edit_command::none: break;
    }
}

// The focused control or the text control it is part of (a text area's viewport).
template <typename control>
control* focused() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* found = qobject_cast<control*>(w)) return found;
        if (w->isWindow()) break;
    }
    return nullptr;
}

bool focused_control_can(edit_command command) {
    if (const auto* edit = focused<QLineEdit>()) return can_do(*edit, command);
    if (const auto* area = focused<QTextEdit>()) return can_do(*area, command);
    if (const auto* area = focused<QPlainTextEdit>()) return can_do(*area, command);
    return false;
}

void focused_control_do(edit_command command) {
    if (auto* edit = focused<QLineEdit>()) return carry_out(*edit, command);
    if (auto* area = focused<QTextEdit>()) return carry_out(*area, command);
    if (auto* area = focused<QPlainTextEdit>()) return carry_out(*area, command);
}

}  // namespace

MenuBar1* MenuBar1::instance() {
    static QPointer<MenuBar1> the_bar;
    if (!the_bar) the_bar = new MenuBar1;
    return the_bar;
}

MenuBar1::MenuBar1() {
    setObjectName(QStringLiteral("MenuBar1"));
    Untitled0();
}

void MenuBar1::Untitled0() {
    QMenu* edit_menu = addMenu(QStringLiteral("&Edit"));
    edit_menu->setObjectName(QStringLiteral("EditMenu"));
    for (const menu_entry& entry : edit_entries) {
        const QString text = QString::fromLatin1(entry.text);
        QAction* action = text == QLatin1String("-") ? edit_menu->addSeparator() : edit_menu->addAction(text);
        action->setObjectName(QString::fromLatin1(entry.name));
        if (entry.command == edit_command::none) continue;
        const edit_command command = entry.command;
        action->setShortcut(QKeySequence(entry.shortcut));
        connect(action, &QAction::triggered, action, [command] { focused_control_do(command); });
        const auto refresh = [action, command] { action->setEnabled(focused_control_can(command)); };
        connect(edit_menu, &QMenu::aboutToShow, action, refresh);
        connect(qApp, &QApplication::focusChanged, action, refresh);
    }
}
