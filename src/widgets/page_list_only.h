#pragma once
// The album's page-selection field: a or o typed first puts in "All" or "Others"; an empty
// field selects no page.
#include <QLineEdit>

class page_list_only : public QLineEdit {
    Q_OBJECT
public:
    explicit page_list_only(QWidget* parent = nullptr);

    // The field's text expanded for an album of page_count pages (see page_selection.h).
    QString pages(qint64 page_count) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
