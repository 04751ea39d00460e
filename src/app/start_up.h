#pragma once
// The plain steps of the program's start: no widgets, so tests call them directly.
#include <QString>
#include <QStringList>

// The application's version data; this build's numbers come from the CMake project version.
struct app_version {
    enum class stage { development, alpha, beta, final };
    int major = 0;
    int minor = 0;
    int patch = 0;
    stage release = stage::final;
};
app_version this_build();

// "2.0.41": the numbers as plain decimals joined by ".".
QString version_text(const app_version& version);

// "Vintrel ZADUV Utilities - Version : 2.0.41 - 64 Bit"; any stage but final says "Beta Version".
QString launcher_title(const QString& product_name, const app_version& version, const QString& build_type);

// The notice line of the launcher and of every module and help window.
QString maker_notice();

// A write beyond the file-size limit the system sets for the program (ulimit -f) then fails for
// the reason "File too large", as on a full disk, instead of ending the program halfway through a
// job with its temporary files left behind.
void take_file_size_limit_as_write_failure();

// The per-user application-data folder's child named after the product. The location stands
// in for the platform's application-data folder: $XDG_DATA_HOME, else ~/.local/share.
QString settings_folder_path(const QString& product_name);

// True when the folder is there afterwards (a file in its place does not count); creates the
// application-data folder too when the platform has not made it yet.
bool make_folder(const QString& path);

// Writes the decoded start document when nothing is at path, through a temporary file renamed
// into place, so an interrupted start never leaves a partial document that later starts keep.
// An existing file is left as it is, and so is anything else there (a link, a FIFO), which is
// refused as no document. Empty when the document is there, else the reason.
QString write_start_document_when_missing(const QString& path, const QString& hex_text);

// "Arial", else "Helvetica", else "Courier", else the first family; empty when there is none.
QString default_font(const QStringList& families);
