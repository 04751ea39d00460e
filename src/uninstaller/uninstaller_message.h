#pragma once
// The uninstaller's one way of telling the user something: a modal message box with an "OK"
// button. It shares no code with the main program, so it has this small channel of its own;
// tests replace the box with a recorder.
#include <QString>
#include <functional>

using message_shower = std::function<void(const QString&)>;

void show_message(const QString& text);

// Replaces the message box; an empty shower restores it. Returns the previous shower.
message_shower set_message_shower(message_shower replacement);
