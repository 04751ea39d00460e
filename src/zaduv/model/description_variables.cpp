/*
 * Passes each text that holds a "{" through the form and writes the answer back through a pointer
 * to the caller's string.
 */
#include "zaduv/model/description_variables.h"

#include <utility>

bool fill_description_variables(QString& desc, QString& dp_textf, QString& dp_textb, const variables_form& fill) {
    const std::pair<QString*, const char*> asked[] = {
        {&desc, "Data for Job Description"},
        {&dp_textf, "Data for Default Page Front"},
        {&dp_textb, "Data for Default Page Back"},
    };
    for (const auto& [text, title] : asked) {
        // Only "{" counts: a "}" alone asks nothing, a "{" without its "}" asks all the same.
        if (!text->contains(QLatin1Char('{'))) continue;
        const std::optional<QString> filled = fill(*text, QString::fromLatin1(title));
        // Texts filled before this one keep their new contents, and later ones are not asked for.
        if (!filled) return false;
        *text = *filled;
    }
    return true;
}
