#pragma once
// The page-selection field: page numbers and ranges, or a keyword that one key puts in.
#include <QLineEdit>

class QKeyEvent;

// The lower-case letter a key press types when no Ctrl, Alt or Meta is held (Shift may be);
// empty otherwise, so Ctrl+A and the other shortcuts keep their line-edit meaning.
QString plain_letter(const QKeyEvent& event);

class page_list : public QLineEdit {
    Q_OBJECT
public:
    explicit page_list(QWidget* parent = nullptr);

    // The field's text expanded for a document of page_count pages (see page_selection.h).
    QString pages(qint64 page_count) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
