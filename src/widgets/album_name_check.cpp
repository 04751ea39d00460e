#include "widgets/album_name_check.h"

#include "shared/file_name_check.h"

QString album_name_problem(const QString& album_name, const QString& order_no,
                           const QString& customer_name) {
    const QString problem = file_name_problem(album_name, "The album name");
    if (!problem.isEmpty()) return problem;
    if (album_name.contains('~') || order_no.contains('~') || customer_name.contains('~')) {
        return "\"~\" may not be used in the album name, order number or customer name.";
    }
    return {};
}
