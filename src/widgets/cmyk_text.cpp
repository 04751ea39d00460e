#include "widgets/cmyk_text.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "shared/module1.h"

cmyk_percents percents_of(const QString& cmyk) {
    const QStringList fields = cmyk.split(' ');
    cmyk_percents percents{};
    for (int i = 0; i < 4 && i < fields.size(); ++i) percents[i] = Module1::val(fields[i]) * 100;
    return percents;
}

QString percent_field_text(double percent) { return QString::number(percent, 'g', 7); }

QString cmyk_fraction_text(double percent) {
    const QString two_decimals = QString::number(std::clamp(percent, 0.0, 100.0) / 100, 'f', 2);
    const double rounded = two_decimals.toDouble();
    if (rounded == 0 || rounded == 1) return two_decimals.left(1);
    return two_decimals.mid(1);
}

QString cmyk_text(const cmyk_percents& percents) {
    QStringList parts;
    for (double percent : percents) parts << cmyk_fraction_text(percent);
    return parts.join(' ');
}

bool is_rich_black(const cmyk_percents& percents) {
    return percents[3] == 100 && (percents[0] != 0 || percents[1] != 0 || percents[2] != 0);
}

int preview_component(int channel_percent, int black_percent) {
    // std::lround takes halves away from zero; 2.55 * 50 is just below 127.5 in doubles.
    const long ink = std::lround(2.55 * static_cast<double>(channel_percent + black_percent));
    return static_cast<int>(std::clamp(255 - ink, 0L, 255L));
}
