#include "texts/help_windows.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "shared/module1.h"
#include "texts/help_texts.h"

namespace {

constexpr int window_width = 600;
constexpr int window_height = 400;
const QRect text_area_geometry(20, 14, 560, 366);
constexpr int label_width = 141;
constexpr int label_height = 20;

}  // namespace

help_window::help_window(const QString& class_name, const QString& title, const QStringList& lines)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      text_area_(new QPlainTextEdit(this)),
      copyright_label_(new QLabel(this)) {
    setObjectName(class_name);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(window_width, window_height);

    text_area_->setObjectName("TextArea1");
    text_area_->setGeometry(text_area_geometry);
    text_area_->setReadOnly(true);
    text_area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_area_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_area_->setPlainText(lines.join('\n'));

    copyright_label_->setObjectName("copyright_label");
    copyright_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    copyright_label_->setTextInteractionFlags(Qt::NoTextInteraction);
    copyright_label_->setGeometry(text_area_geometry.right() + 1 - label_width, text_area_geometry.bottom() + 1,
                                  label_width, label_height);

    Event_Open();
}

void help_window::Event_Open() {
    copyright_label_->setText(Module1::copyright);
}

help_single::help_single() : single_help_window("help_single", "SINGLE COPY - Help", help_single_lines()) {}

help_combine::help_combine() : single_help_window("help_combine", "COMBINE - Help", help_combine_lines()) {}

help_pdf_info::help_pdf_info()
    : single_help_window("help_pdf_info", "HELP PDF INFO - Help", help_pdf_info_lines()) {}
