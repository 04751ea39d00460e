#pragma once
// The fixed texts of the module help windows, one entry per line.
#include <QStringList>

QStringList help_single_lines();
QStringList help_combine_lines();
QStringList help_pdf_info_lines();
