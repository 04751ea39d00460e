#include "widgets/variables_text.h"

#include <functional>

namespace {

// Walks the variables of text from left to right: plain(text between variables) and
// variable(name) in order, plain once more for the rest.
void walk_variables(const QString& text, const std::function<void(const QString&)>& plain,
                    const std::function<void(const QString&)>& variable) {
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf('{', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf('}', open + 1);
        if (close < 0) break;
        plain(text.mid(from, open - from));
        variable(text.mid(open + 1, close - open - 1));
        from = close + 1;
    }
    plain(text.mid(from));
}

}  // namespace

qsizetype index_ignoring_case(const QStringList& names, const QString& name) {
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QStringList variable_names(const QString& text) {
    QStringList names;
    walk_variables(text, [](const QString&) {}, [&names](const QString& name) {
        if (index_ignoring_case(names, name) < 0) names << name;
    });
    return names;
}

QString fill_variables(const QString& text, const QStringList& names, const QStringList& values) {
    QString filled;
    walk_variables(text, [&filled](const QString& plain) { filled += plain; },
                   [&](const QString& name) { filled += values.value(index_ignoring_case(names, name)); });
    return filled;
}
