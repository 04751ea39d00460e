#pragma once
// Cutting one image into parts for prints larger than the press sheet: each part's crop box,
// and the overlap that two parts share about the middle, in pixels.
#include <QRect>
#include <QSize>
#include <QString>

// The "Extend Image" length, typed in unit ("in", "mm" or "cm"), in pixels at max_res ppi.
double overlap_px(double extend_image, const QString& unit, int max_res);

// Crop box of part j (from 1) of `parts` cut from an image of `image` pixels, side by side or
// one above the other; two parts each reach overlap_px past the middle. Clipped to the image.
QRect part_geometry(QSize image, int parts, int j, double overlap, bool side_by_side);
