#pragma once
// The album description as the editor "Zaduv Page Description" exchanges it: nine parts joined by
// "^" (Bottom, Top and Sheet, each left, centre and right), and the pure steps of its editing.
#include <QString>
#include <QStringList>
#include <span>

inline constexpr int description_part_count = 9;

// Parts 1 to 9 of the text, taken whole; a part the text does not reach is empty and parts after
// the ninth are dropped.
QStringList description_parts(const QString& text);

// "ok" when every kind of bracket balances in the text, else the message of the first kind that
// does not: a closing bracket with none open before it ends the check at once; at the end the open
// ones are judged curved, square, flower. The kinds are counted apart, so crossings pass.
QString check_brackets(const QString& text);

// The text with the token put in after `ix` characters (appended when `ix` lies beyond the end),
// and the caret directly after the token.
struct token_insertion {
    QString text;
    qsizetype caret;
};
token_insertion insert_token(const QString& text, qsizetype ix, const QString& token);

// The built-in description: order number and date at the right of the bottom, the materials in
// its centre, the page number at its right.
extern const QString default_description;

// The items of the editor's "Add" pop-up and the text each puts in; the first, "Select", none.
struct description_variable {
    const char* item;
    const char* token;
};
std::span<const description_variable> description_variables();
