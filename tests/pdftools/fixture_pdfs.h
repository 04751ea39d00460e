#pragma once
// Small PDFs built with qpdf for the PDF tools' tests.
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/qt_print.h"  // readable test failures

struct fixture_page {
    double width_pt = 595.28;
    double height_pt = 841.89;
    int rotate = 0;
    std::optional<std::vector<double>> crop_box;  // llx lly urx ury
    std::string content;                          // page content operators
};

enum class protection { none, owner_password, user_password };

void write_fixture_pdf(const std::filesystem::path& file, const std::vector<fixture_page>& pages,
                       protection protect = protection::none);

// n pages of one size, each filled with one DeviceCMYK colour.
std::vector<fixture_page> uniform_pages(int count, double width_pt = 595.28, double height_pt = 841.89,
                                        const std::string& content = {});

// A full-page fill in DeviceCMYK components "c m y k".
std::string cmyk_fill(const std::string& components, double width_pt, double height_pt);

// "%PDF-" and then nothing a reader can use.
void write_damaged_pdf(const std::filesystem::path& file);
// A sound file whose "startxref" points nowhere: qpdf rebuilds the cross-reference table with
// warnings and reads every page.
void write_repairable_pdf(const std::filesystem::path& file, const std::vector<fixture_page>& pages);
void write_text_file(const std::filesystem::path& file, const std::string& text);

// The output of a command line, run without a shell; empty when it fails.
QString run_tool(const QString& program, const QStringList& arguments);
