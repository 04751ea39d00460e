#pragma once
// The size and resolution check of the album's image list: each row fitted, without distortion,
// into one album page or two facing pages, its print resolution recomputed, and the rows out of
// proportion or below the minimum resolution flagged. Plain data, so that it runs without a list.
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

struct size_check_row {
    QString name;                        // column 0; empty for blank and transparent rows
    QString width, height, res, split;   // columns 1 to 4, rewritten by the check
    // The size as taken in, unrounded where the picture was measured: the row is fitted in the
    // picture's own proportion, which its two-decimal texts only approach.
    double initial_width = 0, initial_height = 0;
    // Both resolutions of the image: a width fit is printed across its horizontal pixels,
    // a height fit along its vertical ones.
    double initial_x_res = 72, initial_y_res = 72;
    bool flagged = false;                // set when either pass warns about the row
    bool proportion_warned = false;      // set when pass 1 warns that it is out of proportion
};

struct album_area {
    double album_width = 0, album_height = 0;  // the "Zaduv Size" texts' numbers
    double cor_wd = 0, cor_ht = 0;             // one page
    double cor_wd2 = 0, cor_ht2 = 0;           // a row that gives two pages
    bool horizontal = true;                    // "Hor": two pages lie side by side
    bool split_images = false;
    double min_res = 0;
};

struct size_check_result {
    QStringList opf;                   // names out of proportion, each once
    std::optional<int> first_flagged;  // the first row that pass 1, else pass 2, flagged
    QString proportion_message;        // empty when no row is out of proportion
    QString resolution_message;        // empty when no row is below the minimum
};

// Rows with a zero side, or an album with a zero side, are left as they are: nothing is fitted
// and nothing divides by zero.
size_check_result check_sizes(QVector<size_check_row>& rows, const album_area& area);
