#include "zaduv/copy_replacing.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "pdf/replace_file.h"

QString copy_replacing(const QString& source, const QString& target) {
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly)) return from.errorString();
    // In pieces, since an album's PDF may be larger than the memory to spare. Each piece is flushed
    // at once: a disk that fills shows as a short write here, with the system's reason.
    constexpr qint64 piece_bytes = 4 << 20;
    try {
        write_replacing(QFileInfo(target).filesystemFilePath(), [&from](std::FILE* file) {
            while (!from.atEnd()) {
                const QByteArray piece = from.read(piece_bytes);
                if (piece.isEmpty()) throw std::runtime_error(from.errorString().toStdString());
                if (std::fwrite(piece.constData(), 1, static_cast<std::size_t>(piece.size()), file) !=
                        static_cast<std::size_t>(piece.size()) ||
                    std::fflush(file) != 0)
                    throw std::system_error(errno, std::generic_category());
            }
        });
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}
