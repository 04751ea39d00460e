#pragma once
// The launcher's module buttons, pressed as the user presses them.
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/main_menu.h"

struct launcher_button {
    int index;  // of the launcher's button (main_menu::menu_member)
    const char* module;
    const char* title;  // of the module's window
};

inline const launcher_button launcher_buttons[] = {
    {130, "image_pdf", "IMAGE to PDF"}, {129, "single_copy", "Impose Single Copy"},
    {106, "combine", "Combine PDF"},    {131, "pdf_jpeg", "Duplicate Page"},
    {115, "pdf_info", "PDF Information"}, {133, "jpeg_jpeg", "JPEG to JPEG"},
};

inline QWidget* open_window_named(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name && window->isVisible()) return window;
    return nullptr;
}

// Runs the check once the pressed module's window is up (inside the launcher's modal wait),
// then closes that window as the user would. A window that never comes up is given as null.
inline void press_and_close(menu* button, const QString& module, const std::function<void(QWidget*)>& check) {
    QTimer::singleShot(0, [module, check] {
        QWidget* window = open_window_named(module);
        check(window);
        if (window) window->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();  // a press that opened nothing still runs the check now
}

// Clicks the tab of that caption, as the user does.
inline void click_tab(QTabWidget* tabs, const QString& caption) {
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption)
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
}
