#pragma once
// The "PDF INFO" window: one PDF file chosen or dropped, its page count, sizes and
// orientations reported.
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include "pdftools/pdf_info_report.h"
#include "pdftools/window_parts.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class pdf_drop_button;

class pdf_info : public QWidget {
    Q_OBJECT
public:
    // The open window, or a new one with its opening run.
    static pdf_info* instance();

    QPushButton* help_button() const { return frame_.help_button; }
    QTabWidget* TabPanel1() const { return frame_.tab_panel; }
    QLabel* Label1() const { return Label1_; }
    QLineEdit* pdf_file() const { return pdf_file_; }
    QPushButton* PushButton16() const { return PushButton16_; }
    pdf_drop_button* action_button() const { return action_button_; }
    QLabel* Label11() const { return Label11_; }
    QLabel* Label14() const { return Label14_; }
    QTextEdit* content() const { return content_; }
    QLabel* Canvas1() const { return frame_.canvas; }
    QLabel* copyright_label() const { return frame_.copyright_label; }

    const QFileInfo& pdf_in() const { return pdf_in_; }
    const pdf_info_results& results() const { return results_; }

    // What "Select" and a drop do once they hold a file: name it and report on it.
    void take_file(const QFileInfo& file);
    // Measures pdf_in and writes the report; false (with a message in place of the report)
    // when the file cannot be read.
    bool analyze();
    // Shows the report (or the message) of results; a mixed report turns the text left-aligned.
    void display_pages(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    pdf_info();
    void build_controls();
    void Event_Open();
    void Event_Close();
    void help_button_Action();
    void PushButton16_Action();
    void action_button_DropObject(const QList<QFileInfo>& files);
    void set_busy(bool busy);
    void show_text(const QString& text);

    module_frame frame_;
    QLabel* Label1_;
    QLineEdit* pdf_file_;
    QPushButton* PushButton16_;
    pdf_drop_button* action_button_;
    QLabel* Label11_;
    QLabel* Label14_;
    QTextEdit* content_;

    QFileInfo pdf_in_;
    pdf_info_results results_;
    Qt::Alignment report_alignment_ = Qt::AlignHCenter;
    bool busy_ = false;
    bool close_requested_ = false;

    static inline QPointer<pdf_info> open_;
};
