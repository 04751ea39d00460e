// The row lines of the lists, painted on an image and read back pixel by pixel.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "widgets/cell_grid.h"

namespace {

// The hairline is a quarter pixel wide, so the raster engine greys the pixels it crosses.
bool inked(const QImage& canvas, int x, int y) { return qGray(canvas.pixel(x, y)) < 250; }

TEST(cell_grid, lines_run_along_the_left_and_top_edges_only) {
    QImage canvas(40, 30, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    const QRect cell(5, 4, 20, 10);
    {
        QPainter painter(&canvas);
        paint_cell_grid(&painter, cell);
        EXPECT_EQ(painter.pen(), QPen()) << "the painter is handed back as it came";
    }
    for (int y = cell.top() + 1; y < cell.bottom(); ++y) EXPECT_TRUE(inked(canvas, cell.left(), y)) << y;
    for (int x = cell.left() + 1; x < cell.right(); ++x) EXPECT_TRUE(inked(canvas, x, cell.top())) << x;
    EXPECT_FALSE(inked(canvas, cell.right(), cell.center().y()));    // no right edge
    EXPECT_FALSE(inked(canvas, cell.center().x(), cell.bottom()));   // no bottom edge
    EXPECT_FALSE(inked(canvas, cell.center().x(), cell.center().y()));
}

}  // namespace
