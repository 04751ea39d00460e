#include "widgets/album_name_check.h"

QString album_name_problem(const QString& album_name, const QString& order_no,
                           const QString& customer_name) {
    if (album_name.contains('/') || album_name.contains('\\')) {
        return "The album name may not contain \"/\" or \"\\\".";
    }
    if (album_name == "." || album_name == "..") {
        return "The album name may not be \".\" or \"..\".";
    }
    if (album_name.contains('~') || order_no.contains('~') || customer_name.contains('~')) {
        return "\"~\" may not be used in the album name, order number or customer name.";
    }
    return {};
}
