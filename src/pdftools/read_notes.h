#pragma once
// What the PDF tools show under their message about a file they read: qpdf's warnings when it
// had to repair the file, so a print shop knows the output came from a damaged original.
#include <QString>
#include <string>
#include <vector>

// "<name> was damaged and repaired on reading:" and qpdf's first warnings, one a line; empty
// when qpdf warned of nothing.
QString repair_note(const QString& pdf_name, const std::vector<std::string>& warnings);
