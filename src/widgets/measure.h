#pragma once
// A length field: a typed unit suffix converts at once to the user's unit, and the number is
// tidied to two decimals on leaving. Setting the text from code converts it just the same.
#include <QLineEdit>

// Puts the tidied text of a length field in place; when only a decimal comma became a point, the
// cursor stays where the user is typing.
void set_length_text(QLineEdit* field, const QString& text);

class measure : public QLineEdit {
    Q_OBJECT
public:
    explicit measure(QWidget* parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    // The text that leaving the field leaves behind.
    virtual QString tidied(const QString& text) const;

private:
    void text_changed(const QString& text);
};
