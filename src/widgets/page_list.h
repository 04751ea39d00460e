#pragma once
// The page-selection field: page numbers and ranges, or a keyword that one key puts in.
#include <QLineEdit>

class QKeyEvent;

// The lower-case letter a key press types when no Ctrl, Alt or Meta is held (Shift may be);
// empty otherwise, so Ctrl+A and the other shortcuts keep their line-edit meaning.
QString plain_letter(const QKeyEvent& event);

// The key handling both page-selection fields share, before the line edit's own; true when the
// key was handled here. The letter of a keyword (`keyword`, empty for other keys) puts in that
// keyword only when it is the first key typed into an empty or wholly selected field; the rest
// of the word stands selected after the letter, so that typing the whole word ("Odd") leaves
// that word. A letter held with Alt or Meta types nothing.
bool keyword_key(QLineEdit& field, QKeyEvent& event, const QString& keyword);

class page_list : public QLineEdit {
    Q_OBJECT
public:
    explicit page_list(QWidget* parent = nullptr);

    // The field's text expanded for a document of page_count pages (see page_selection.h).
    QString pages(qint64 page_count) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
