#include "widgets/window_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "shared/module1.h"
#include "shared/module_windows.h"
#include "widgets/place_control.h"

namespace {

constexpr int window_width = 900;
constexpr int window_height = 600;
const QRect tab_panel_geometry(50, 40, 800, 525);
const QRect help_button_geometry(770, 8, 80, 26);
// Under the whole tab panel, right-aligned: the notice line is longer than a corner holds.
const QRect copyright_geometry(450, 570, 400, 20);
const QRect canvas_geometry(740, 5, 50, 50);

QLabel* add_logo(QWidget* tab) {
    auto* canvas = place<QLabel>(tab, "Canvas1", canvas_geometry);
    canvas->setAttribute(Qt::WA_TranslucentBackground);
    canvas->setScaledContents(true);
    return canvas;
}

}  // namespace

module_frame build_module_frame(QWidget* window, const QString& class_name, const QString& title,
                                const QString& tab_caption) {
    window->setObjectName(class_name);
    window->setWindowTitle(title);
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFixedSize(window_width, window_height);

    module_frame frame{};
    frame.tab_panel = place<QTabWidget>(window, "TabPanel1", tab_panel_geometry);
    frame.tab = new QWidget;
    frame.tab_panel->addTab(frame.tab, tab_caption);
    frame.canvas = add_logo(frame.tab);

    frame.help_button = place<QPushButton>(window, "help_button", help_button_geometry, "HELP");
    frame.copyright_label = add_label(window, "copyright_label", QString(), copyright_geometry, Qt::AlignRight);
    return frame;
}

void open_module_frame(const module_frame& frame) {
    frame.copyright_label->setText(Module1::copyright);
    frame.canvas->setPixmap(VintrelZADUVSmall());
}

QLabel* add_label(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                  Qt::Alignment alignment, int point_size) {
    auto* label = place<QLabel>(parent, name, geometry, text);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (point_size > 0) {
        QFont font = label->font();
        font.setPointSize(point_size);
        label->setFont(font);
    }
    return label;
}

QLineEdit* add_pdf_file_field(QWidget* tab, const QRect& label_geometry, const QRect& field_geometry) {
    add_label(tab, "Label1", "PDF Filename", label_geometry, Qt::AlignRight);
    auto* field = place<QLineEdit>(tab, "pdf_file", field_geometry);
    field->setEnabled(false);
    return field;
}
