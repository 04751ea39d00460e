#pragma once
// Mouse clicks on the album window's lists and choices from its pop-ups, as a user gives them:
// the control's tab is brought forward first, so that the control is on screen.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

inline void show_tab_of(QTabWidget* tabs, QWidget* control) {
    for (QWidget* page = control; page; page = page->parentWidget())
        if (tabs->indexOf(page) >= 0) return tabs->setCurrentWidget(page);
}

inline void click_table_cell(QTabWidget* tabs, QTableWidget* table, int row, int column) {
    show_tab_of(tabs, table);
    table->scrollTo(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, column)).center());
}

// An entry of a pop-up taken with the keys: opened with Alt+Down, walked to with the arrows and
// taken with Return, so that passing over an entry (a "Custom" colour) opens nothing. What the
// pop-up shows afterwards is the window's to decide.
inline void take_from_popup(QTabWidget* tabs, QComboBox* popup, const QString& entry) {
    const int wanted = popup->findText(entry);
    ASSERT_GE(wanted, 0) << entry.toStdString() << " in " << popup->objectName().toStdString();
    show_tab_of(tabs, popup);
    popup->setFocus();
    QTest::keyClick(popup, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = popup->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); })) << popup->objectName().toStdString();
    for (int step = 0; step < popup->count() && list->currentIndex().row() != wanted; ++step)
        QTest::keyClick(list, list->currentIndex().row() < wanted ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
}

// An entry of a pop-up chosen as take_from_popup does, and shown.
inline void choose_from_popup(QTabWidget* tabs, QComboBox* popup, const QString& entry) {
    take_from_popup(tabs, popup, entry);
    ASSERT_EQ(popup->currentText(), entry) << popup->objectName().toStdString();
}
