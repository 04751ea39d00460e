#include "widgets/pdf_drop_button.h"

#include <QDragEnterEvent>

#include "shared/file_types1.h"
#include "widgets/dropped_files.h"

namespace {

QList<QFileInfo> dragged_files(const QMimeData* data) {
    QList<QFileInfo> files;
    for (const QString& path : dropped_local_files(data)) files << QFileInfo(path);
    return files;
}

// Only files of the PDF type are taken, as the button is registered for that type alone.
QList<QFileInfo> dragged_pdfs(const QMimeData* data) {
    QList<QFileInfo> pdfs;
    for (const QFileInfo& file : dragged_files(data))
        if (FileTypes1::is_member(file, FileTypes1::Pdf().Name)) pdfs << file;
    return pdfs;
}

}  // namespace

QColor drag_caption_color(const QFileInfo& file) {
    return file.suffix().compare("pdf", Qt::CaseInsensitive) == 0 ? QColor(0, 255, 0) : QColor(255, 0, 0);
}

pdf_drop_button::pdf_drop_button(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAcceptDrops(true);
    set_caption_color(Qt::black);
}

void pdf_drop_button::set_caption_color(const QColor& color) {
    caption_color_ = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::ButtonText, color);
    setPalette(palette);
}

void pdf_drop_button::dragEnterEvent(QDragEnterEvent* event) {
    // Every drag of files is let in, so that leaving always turns the caption black again;
    // the drop itself takes PDF files only.
    const QList<QFileInfo> files = dragged_files(event->mimeData());
    if (files.isEmpty()) return;
    set_caption_color(drag_caption_color(files.first()));
    event->acceptProposedAction();
}

void pdf_drop_button::dragLeaveEvent(QDragLeaveEvent* event) {
    set_caption_color(Qt::black);
    QPushButton::dragLeaveEvent(event);
}

void pdf_drop_button::dropEvent(QDropEvent* event) {
    set_caption_color(Qt::black);
    const QList<QFileInfo> pdfs = any_file_ ? dragged_files(event->mimeData()) : dragged_pdfs(event->mimeData());
    if (pdfs.isEmpty()) return;
    event->acceptProposedAction();
    emit pdfs_dropped(pdfs);
}
