#pragma once
// The page-selection field: page numbers and ranges, or a keyword that one key puts in.
#include <QLineEdit>

class page_list : public QLineEdit {
    Q_OBJECT
public:
    explicit page_list(QWidget* parent = nullptr);

    // The field's text expanded for a document of page_count pages (see page_selection.h).
    QString pages(qint64 page_count) const;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
};
