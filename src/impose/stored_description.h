#pragma once
// The job and plate description that "Save Desc." keeps and "Load Desc." brings back, in one
// file of the settings folder (Module1::plate_desc_folder).
#include <QList>
#include <QString>
#include <optional>

struct stored_description {
    QString job_desc, job_desc_size, plate_desc, plate_desc_size;
    bool operator==(const stored_description&) const = default;
};

// Written whole or not at all; the system's message when it fails. A file whose last loading
// failed is not written over.
std::optional<QString> save_description(const QString& path, const stored_description& description);

// The stored description; none when the file is missing, and none with the reason when it cannot
// be read (a link, a FIFO, a folder or a file without permission count as unreadable, and so does
// a file that is no text or has a line that is none).
struct description_read {
    std::optional<stored_description> description;
    QString error;
    QList<int> damaged_lines;  // read, but to be checked (see file_text)
};
description_read load_description(const QString& path);
