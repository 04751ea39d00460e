#pragma once
// The large drop box of the PDF modules: PDF files are dropped on it, and while a drag is over
// it the caption turns green for a file named *.pdf and red for any other file.
#include <QColor>
#include <QFileInfo>
#include <QList>
#include <QPushButton>

class pdf_drop_button : public QPushButton {
    Q_OBJECT
public:
    explicit pdf_drop_button(const QString& caption, QWidget* parent = nullptr);

    QColor caption_color() const { return caption_color_; }
    void set_caption_color(const QColor& color);
    // A drop then takes every dropped file, whatever its name: a PDF saved without ".pdf" is
    // still a PDF, and any other file fails in the job with its reason.
    void take_any_file() { any_file_ = true; }

signals:
    // The dropped files of the PDF type (every dropped file once take_any_file() was called), in
    // the order of the drop; never empty.
    void pdfs_dropped(const QList<QFileInfo>& pdfs);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QColor caption_color_;
    bool any_file_ = false;
};

// Green when the name's extension (after its last ".") is "pdf" in any letter case, else red.
QColor drag_caption_color(const QFileInfo& file);
