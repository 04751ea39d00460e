#pragma once
// The row lines of the program's lists: a thin line along each cell's left and top edges.
#include <QRect>

class QPainter;

void paint_cell_grid(QPainter* painter, const QRect& cell);
