#include "widgets/cell_grid.h"

#include <QPainter>

void paint_cell_grid(QPainter* painter, const QRect& cell) {
    painter->save();
    painter->setPen(QPen(Qt::black, 0.25));
    painter->drawLine(cell.bottomLeft(), cell.topLeft());
    painter->drawLine(cell.topLeft(), cell.topRight());
    painter->restore();
}
