#pragma once
// User variables of a description text: "{", a name, and the first "}" after it. The name is
// taken untrimmed and may hold "{" ("{a{b}c}" names "a{b"). Names are compared ignoring letter
// case. A "{" with no "}" after it opens no variable: it and the rest stay plain text.
#include <QString>
#include <QStringList>

// The distinct names in order of first appearance, each in the form met first.
QStringList variable_names(const QString& text);

// The text with every variable, braces included, replaced by the value at its name's position
// in names (letter case ignored).
QString fill_variables(const QString& text, const QStringList& names, const QStringList& values);

// Position of name in names ignoring letter case, -1 when absent.
qsizetype index_ignoring_case(const QStringList& names, const QString& name);
