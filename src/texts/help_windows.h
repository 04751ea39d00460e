#pragma once
// The help windows of the imposition, combining and PDF information modules: one design,
// a read-only help text above the program's notice line.
#include <QDialog>
#include <QPointer>
#include <QStringList>

class QLabel;
class QPlainTextEdit;

class help_window : public QDialog {
    Q_OBJECT
public:
    QPlainTextEdit* TextArea1() const { return text_area_; }
    QLabel* copyright_label() const { return copyright_label_; }

protected:
    help_window(const QString& class_name, const QString& title, const QStringList& lines);

private:
    void Event_Open();

    QPlainTextEdit* text_area_;
    QLabel* copyright_label_;
};

// A help window exists at most once and is reached through its class; closing destroys it,
// so the next request builds a fresh one.
template <class W>
class single_help_window : public help_window {
public:
    static W* instance() {
        if (!open_) open_ = new W;
        return open_;
    }
    static bool is_open() { return !open_.isNull(); }
    // A module closes its help window when it closes itself.
    static void close_if_open() {
        if (open_) open_->close();
    }

protected:
    using help_window::help_window;

private:
    static inline QPointer<W> open_;
};

class help_single final : public single_help_window<help_single> {
    friend class single_help_window<help_single>;
    help_single();
};

class help_combine final : public single_help_window<help_combine> {
    friend class single_help_window<help_combine>;
    help_combine();
};

class help_pdf_info final : public single_help_window<help_pdf_info> {
    friend class single_help_window<help_pdf_info>;
    help_pdf_info();
};
