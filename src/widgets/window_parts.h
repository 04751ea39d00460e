#pragma once
// The frame of a module window: a fixed 900 x 600 document window with one tab, the logo,
// the HELP button and the notice line; and the labels and fields that module windows share.
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

struct module_frame {
    QTabWidget* tab_panel;
    QWidget* tab;  // the single tab's page, parent of the module's own controls
    QLabel* canvas;
    QPushButton* help_button;
    QLabel* copyright_label;
};

module_frame build_module_frame(QWidget* window, const QString& class_name, const QString& title,
                                const QString& tab_caption);

// The opening every module window shares: the notice line and the logo.
void open_module_frame(const module_frame& frame);

QLabel* add_label(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                  Qt::Alignment alignment, int point_size = 0);

// "PDF Filename" (Label1) and the display-only field pdf_file that names the file in work.
QLineEdit* add_pdf_file_field(QWidget* tab, const QRect& label_geometry, const QRect& field_geometry);
