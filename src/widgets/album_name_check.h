#pragma once
// The album name becomes the base name of the output files and the three fields are joined by
// "~", so an empty name, a name that is no single file name, or a "~" that would shift the order
// number and customer name, is refused.
#include <QString>

// The message that explains why these entries are refused; empty when they are acceptable.
QString album_name_problem(const QString& album_name, const QString& order_no,
                           const QString& customer_name);
