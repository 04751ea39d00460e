#pragma once
// Program-wide state and the helpers every module uses.
#include <QDate>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "pdf/pdf_engine.h"
#include "shared/questions.h"

namespace Module1 {

// Settings-file locations, set once by the launcher's opening.
inline QFileInfo defaults_folder;
inline QFileInfo pref_folder;
inline QFileInfo zaduv_formats_folder;
inline QFileInfo opa_pref_folder;
inline QFileInfo start_pdf_folder;
inline QFileInfo default_jpegs_folder;
inline QFileInfo plate_desc_folder;

// Unit and display preferences.
inline QString pref_unit;
inline QString start_units;
inline bool pref_change = false;
inline bool view_imposed = false;

// Dialog channels: the caller sets one, shows the dialog modally and reads it back.
inline QString user_input;
inline QString get_input_text;
inline QString var_text_template;
inline QString var_text_title;
inline QString cmyk;

// Job inputs and the window registry.
inline QList<QFileInfo> files;
inline QStringList openwindows;

// Presets and templates: entry i of a *_val list belongs to entry i of its *_name list.
inline QStringList default_group_name;
inline QStringList default_group_val;
inline QStringList default_plate_name;
inline QStringList default_plate_val;
inline QStringList zaduv_format_name;
inline QStringList zaduv_format_val;

// Fonts.
inline QStringList fonts;
inline QStringList font_types;
inline QString default_font;

// Registration-mark preferences and the page-size tolerance (points).
inline QString opa_pref;
inline QString cnc_pref;
inline QString plus_pref;
inline QString square_pref;
inline double size_tol = 0;

// Zaduv defaults.
inline QFileInfo logo_file;
inline QFileInfo default_file_front;
inline QFileInfo default_file_back;

// Product identity.
inline QString actual_product_name;
inline QString actual_product_version;
inline QString build_type;
inline QString copyright;
// The blank one-page A4 start document, as hexadecimal text (334 bytes).
extern const QString startpdf;

// The one PDF engine of the run; empty until start-up creates it.
inline std::unique_ptr<pdf_engine> pdfo;
// `pdfo`, made on first use (start-up makes it before any module opens; tests may not).
pdf_engine& engine();

// Work lists of the folder-tree deletion.
inline QList<QFileInfo> mf;
inline QList<QFileInfo> md;

// Units and measurement text.
double round_decimal(double x, int n);
QString mm(double x);
QString smm(double x);
QString points(double x);
// As points, in the unit given instead of pref_unit: for a worker that took the unit with its job.
QString points(double x, const QString& unit_name);
QString spoints(double x);
QString spoints(double x, const QString& unit_name);
double pref_units(double x);
// A length typed with a unit suffix converted into pref_unit; a decimal comma is read as the point.
QString convert_units(const QString& s);
// True for the user's units "mm", "cm" and "in", in any letter case.
bool is_unit_name(const QString& name);
// A number as typed into a length or resolution field, with the decimal comma that users in
// comma-decimal countries type ("297,5") made the point that the program reads and writes.
QString with_decimal_point(const QString& typed);
// Leading blanks skipped, the decimal number at the start counts, the rest ignored; else 0.
double val(const QString& s);
// The components of a "c m y k" colour text, each read by val; a missing field counts as 0.
std::vector<double> cmyk_components(const QString& colour);
// "-0.00": a leading "-" when negative, at least one digit before the point, two after.
QString two_decimal_text(double x);
// Ordinary decimal notation to two decimals at most: no trailing zeros, no point when whole.
QString plain_decimal_text(double x);

// Questions and small text helpers.
bool confirm(const QString& question);
bool clarification(const QString& question);
bool true_false(const QString& value);
bool true_false(double value);
QString one_zero(bool flag);
QString replicate(const QString& s, int count);
QString linefeed(const QString& s);
QStringList split_line(const QString& s);
QString current_date_string();
// The form of current_date_string for any day: "dd-MM-yyyy".
QString date_string(const QDate& day);
int lcm(int a, int b);

// Folder deletion and listing. del_folder tells its failure itself; delete_folder_tree returns it
// ("<entry>: <the system's message>", or "Not a Directory") and leaves mf and md alone, so a worker
// may call it.
bool del_folder(const QFileInfo& folder);
std::optional<QString> delete_folder_tree(const QFileInfo& folder);
void get_folder_list(const QFileInfo& folder);

// Sheet and plate presets file.
void scan_defaults();

// Page helpers on the current page of an engine (of `pdfo` in the short forms): turning the
// coordinates before content is placed turned, and the CMYK colour-control strip centred on (x, y).
void page_rotate(pdf_engine& e, int angle, double w, double h);
void page_rotate(int angle, double w, double h);
void cmyk_strip(pdf_engine& e, double x, double y, double angle, double margin);
void cmyk_strip(double x, double y, double angle, double margin);

// Lets the framework serve other work inside a long loop: pending events on the
// user-interface thread, the other threads on a worker.
void yield_to_framework();

}  // namespace Module1
