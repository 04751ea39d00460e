#include "app/module_placeholder.h"

#include <QCloseEvent>
#include <QHash>
#include <QLabel>
#include <QPointer>

#include "shared/module_windows.h"

namespace {

struct module_window_title {
    const char* name;
    const char* title;
};

const module_window_title module_titles[] = {
    {"image_pdf", "IMAGE to PDF"},
    {"single_copy", "Impose Single Copy"},
    {"combine", "Combine PDF"},
    {"pdf_jpeg", "Duplicate Page"},  // the PDF-to-JPEG window's own title
    {"pdf_info", "PDF Information"},
    {"jpeg_jpeg", "JPEG to JPEG"},
};

QHash<QString, QPointer<module_placeholder>>& open_placeholders() {
    static QHash<QString, QPointer<module_placeholder>> open;
    return open;
}

}  // namespace

QString module_placeholder::module_title(const QString& name) {
    for (const auto& module : module_titles) {
        if (name.compare(QLatin1String(module.name), Qt::CaseInsensitive) == 0) return QLatin1String(module.title);
    }
    return {};
}

module_placeholder* module_placeholder::instance(const QString& name) {
    if (module_title(name).isEmpty()) return nullptr;
    QPointer<module_placeholder>& window = open_placeholders()[name.toLower()];
    if (!window) window = new module_placeholder(name.toLower());
    return window;
}

module_placeholder::module_placeholder(const QString& name) {
    setObjectName(name);
    setWindowTitle(module_title(name));
    setFixedSize(900, 600);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* label = new QLabel(windowTitle(), this);
    label->setObjectName(QStringLiteral("placeholder_label"));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(rect());
}

void module_placeholder::closeEvent(QCloseEvent* event) {
    remove_open_window(objectName());
    open_placeholders().remove(objectName());
    event->accept();
}
