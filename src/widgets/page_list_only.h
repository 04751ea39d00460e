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

private:
    // When the window shows another keyword in place of the one a letter put in (the album's
    // "All" shown as "Others"), the rest of the word typed on goes in unseen while the field
    // still shows `shown_`, so that typing a keyword never leaves a mix of the two.
    QString rest_of_keyword_;
    QString shown_;
};
