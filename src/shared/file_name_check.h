#pragma once
// One check for every name the user gives that becomes part of an output file's name (album,
// substrate, lamination and image names): such a name must stay a single file name inside the
// output folder, so a path separator, a drive colon or a control character is refused.
#include <QString>

// Why `name` cannot be part of a file name, in a message that shows it; empty when it can.
// `what` says what the name is, as the message begins: "The album name", "The substrate".
QString file_name_problem(const QString& name, const QString& what);
