#pragma once
// The vertical album writer asks for the user variables ("{name}") of the job description and of
// the two default-page texts once more at every output group: each text that still holds a "{"
// goes to the variables form, in the order job description, front, back.
#include <QString>
#include <functional>
#include <optional>

// The form: the text and its title in; the filled text out, the text unchanged when the form was
// cancelled, nothing when the job's window closed while the form was open.
using variables_form = std::function<std::optional<QString>(const QString& text, const QString& title)>;

// False when the window closed on a form: the job is to stop. The texts are replaced in place.
bool fill_description_variables(QString& desc, QString& dp_textf, QString& dp_textb, const variables_form& fill);
