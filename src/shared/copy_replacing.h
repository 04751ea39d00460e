#pragma once
// Files written under a hidden temporary name beside their target and renamed over it once whole:
// a print folder watched by a RIP, an output folder or a settings file never holds a half-written
// file under the target's name, and a write that fails (a full disk) leaves the file that was
// there. Every piece is flushed at once, so a short write is caught with the system's reason.
#include <QByteArrayView>
#include <QString>

// The system's reason when the copy fails; empty when done.
QString copy_replacing(const QString& source, const QString& target);

// The same for bytes in memory.
QString write_bytes_replacing(const QString& target, QByteArrayView bytes);
