#include "shared/copy_replacing.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <system_error>

#include "pdf/replace_file.h"

namespace {

// Flushed at once: a disk that fills shows as a short write here, with the system's reason.
void write_piece(std::FILE* file, QByteArrayView piece) {
    const auto size = static_cast<std::size_t>(piece.size());
    if (std::fwrite(piece.data(), 1, size, file) != size || std::fflush(file) != 0)
        throw std::system_error(errno, std::generic_category());
}

QString replacing(const QString& target, const std::function<void(std::FILE*)>& write) {
    try {
        write_replacing(QFileInfo(target).filesystemFilePath(), write);
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

}  // namespace

QString copy_replacing(const QString& source, const QString& target) {
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly)) return from.errorString();
    // In pieces, since an album's PDF may be larger than the memory to spare.
    constexpr qint64 piece_bytes = 4 << 20;
    return replacing(target, [&from](std::FILE* file) {
        while (!from.atEnd()) {
            const QByteArray piece = from.read(piece_bytes);
            if (piece.isEmpty()) throw std::runtime_error(from.errorString().toStdString());
            write_piece(file, piece);
        }
    });
}

QString write_bytes_replacing(const QString& target, QByteArrayView bytes) {
    return replacing(target, [bytes](std::FILE* file) { write_piece(file, bytes); });
}
