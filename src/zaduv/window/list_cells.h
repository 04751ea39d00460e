#pragma once
// Reading and writing the text cells of the album window's lists, where a cell never written
// has no item yet.
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QVector>
#include <optional>

#include "shared/module1.h"
#include "zaduv/model/album_intake.h"

inline QString cell_text(const QTableWidget* list, int row, int column) {
    const QTableWidgetItem* cell = list->item(row, column);
    return cell ? cell->text() : QString();
}

inline void set_cell(QTableWidget* list, int row, int column, const QString& text) {
    if (QTableWidgetItem* cell = list->item(row, column))
        cell->setText(text);
    else
        list->setItem(row, column, new QTableWidgetItem(text));
}

// A new row at `row` with a cell for each text, empty ones included.
inline void insert_row(QTableWidget* list, int row, const QStringList& cells) {
    list->insertRow(row);
    for (int column = 0; column < cells.size(); ++column) set_cell(list, row, column, cells[column]);
}

// One column's texts, row by row.
inline QStringList column_texts(const QTableWidget* list, int column) {
    QStringList texts;
    for (int row = 0; row < list->rowCount(); ++row) texts << cell_text(list, row, column);
    return texts;
}

// Every cell of a row, in column order.
inline QStringList row_texts(const QTableWidget* list, int row) {
    QStringList texts;
    for (int column = 0; column < list->columnCount(); ++column) texts << cell_text(list, row, column);
    return texts;
}

// Every row's cells, row by row.
inline QVector<QStringList> all_rows(const QTableWidget* list) {
    QVector<QStringList> rows;
    for (int row = 0; row < list->rowCount(); ++row) rows << row_texts(list, row);
    return rows;
}

// The list emptied and filled with fresh rows; a cell with no text gets no item.
inline void replace_rows(QTableWidget* list, const QVector<QStringList>& rows) {
    list->setRowCount(0);
    list->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            if (!rows[row][column].isEmpty()) set_cell(list, row, column, rows[row][column]);
}

// The texts of rows that stay where they are written into their cells; the rows, their
// selection and their styles stay.
inline void update_rows(QTableWidget* list, const QVector<QStringList>& rows) {
    for (int row = 0; row < rows.size() && row < list->rowCount(); ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            if (cell_text(list, row, column) != rows[row][column]) set_cell(list, row, column, rows[row][column]);
}

// Every cell of a row made bold or plain, italic or upright; nullopt leaves that side as it is.
inline void set_row_style(QTableWidget* list, int row, std::optional<bool> bold, std::optional<bool> italic) {
    for (int column = 0; column < list->columnCount(); ++column) {
        QTableWidgetItem* cell = list->item(row, column);
        if (!cell) list->setItem(row, column, cell = new QTableWidgetItem);
        QFont font = cell->font();
        if (bold) font.setBold(*bold);
        if (italic) font.setItalic(*italic);
        cell->setFont(font);
    }
}

// The number in an image-list row's initial width or height cell, unrounded when the row's
// picture was measured.
inline double initial_length(const QTableWidget* list, int row, int column) {
    const QTableWidgetItem* cell = list->item(row, column);
    const QVariant unrounded = cell ? cell->data(unrounded_size_role) : QVariant();
    return unrounded.isValid() ? unrounded.toDouble() : Module1::val(cell_text(list, row, column));
}

// The image intake's warning mark: every cell of a row reported out of proportion or of low
// resolution is bold until the user edits the row or it is measured again.
inline bool warned_row(const QTableWidget* list, int row) {
    const QTableWidgetItem* cell = list->item(row, width_column);
    return cell && cell->font().bold();
}

// The row's warning mark stands for a picture out of proportion: the user was told it prints so.
inline bool warned_out_of_proportion(const QTableWidget* list, int row) {
    const QTableWidgetItem* name = list->item(row, name_column);
    return warned_row(list, row) && name && name->data(proportion_warning_role).toBool();
}

// Whether an image-list row's sizes are ones typed into it since it was measured.
inline bool hand_sized(const QTableWidget* list, int row) {
    const QTableWidgetItem* width = list->item(row, width_column);
    return width && width->data(hand_sized_role).toBool();
}
