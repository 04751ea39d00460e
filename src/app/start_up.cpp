#include "app/start_up.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <csignal>

#include "shared/copy_replacing.h"
#include "shared/text_lines.h"

app_version this_build() {
    return {ZADUV_VERSION_MAJOR, ZADUV_VERSION_MINOR, ZADUV_VERSION_PATCH, app_version::stage::final};
}

QString version_text(const app_version& version) {
    return QStringLiteral("%1.%2.%3").arg(version.major).arg(version.minor).arg(version.patch);
}

QString launcher_title(const QString& product_name, const app_version& version, const QString& build_type) {
    const QString kind = version.release == app_version::stage::final ? QStringLiteral(" Utilities - Version : ")
                                                                      : QStringLiteral(" Utilities - Beta Version : ");
    return product_name + kind + version_text(version) + build_type;
}

// Short enough for the smallest notice label of the program (141 points, in the help windows).
QString maker_notice() {
    return QStringLiteral("\u00A9 Vintrel ZADUV");
}

void take_file_size_limit_as_write_failure() { std::signal(SIGXFSZ, SIG_IGN); }

QString settings_folder_path(const QString& product_name) {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(product_name);
}

bool make_folder(const QString& path) {
    if (!QFileInfo(path).isDir()) QDir().mkpath(path);
    return QFileInfo(path).isDir();
}

QString write_start_document_when_missing(const QString& path, const QString& hex_text) {
    if (const QString refusal = not_a_settings_file(path); !refusal.isEmpty()) return refusal;
    if (QFileInfo::exists(path)) return {};
    return write_bytes_replacing(path, QByteArray::fromHex(hex_text.toLatin1()));
}

QString default_font(const QStringList& families) {
    for (const char* preferred : {"Arial", "Helvetica", "Courier"}) {
        if (families.contains(QLatin1String(preferred))) return QLatin1String(preferred);
    }
    return families.value(0);
}
