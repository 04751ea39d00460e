#include "shared/module_windows.h"

#include <QHash>

#include "shared/module1.h"

namespace {

QHash<QString, module_opener>& openers() {
    static QHash<QString, module_opener> registered;
    return registered;
}

}  // namespace

void register_module_window(const QString& name, module_opener opener) {
    if (opener)
        openers().insert(name.toLower(), std::move(opener));
    else
        openers().remove(name.toLower());
}

module_opener registered_module_window(const QString& name) {
    return openers().value(name.toLower());
}

void remove_open_window(const QString& name) {
    for (qsizetype i = 0; i < Module1::openwindows.size(); ++i) {
        if (Module1::openwindows[i].compare(name, Qt::CaseInsensitive) == 0) {
            Module1::openwindows.removeAt(i);
            return;
        }
    }
}

QPixmap VintrelZADUVSmall() {
    static QPixmap logo;
    if (logo.isNull()) {
        Q_INIT_RESOURCE(logo);
        logo.load(QStringLiteral(":/VintrelZADUVSmall.png"));
    }
    return logo;
}
