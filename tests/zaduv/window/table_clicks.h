#pragma once
// Mouse clicks on the album window's lists, as a user gives them: the list's tab is brought
// forward first, so that the cell is on screen where the click lands.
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
