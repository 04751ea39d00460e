/*
 * Builds the names of the files a job writes as plain strings; no function here creates or opens a
 * file. The helpers each shape one kind of name, while job_face_names() numbers a job's faces by
 * their place in the whole album, so that a partial job gives a face the same name as a full one.
 * path_in_folder() turns a name into a full path, or refuses it.
 */
#include "zaduv/writer/album_output_names.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <deque>
#include <map>

#include "shared/file_name_check.h"

std::optional<QString> path_in_folder(const QString& folder, const QString& file_name) {
    if (!file_name_problem(file_name, QStringLiteral("The file name")).isEmpty()) return std::nullopt;
    const QString dir = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(dir + QLatin1Char('/') + file_name);
    // Both paths are cleaned first, so a name that climbs out shows up in its parent: "../c.pdf"
    // in /a/b becomes /a/c.pdf, whose parent /a is not /a/b.
    if (QFileInfo(path).absolutePath() != dir) return std::nullopt;
    return QDir::toNativeSeparators(path);
}

QString group_file_name(const QString& zaduv, const QString& group_name, bool separated,
                        const QString& selection_typed) {
    QString suffix = group_name;
    if (!separated) {
        suffix = selection_typed;
        // A typed selection "1,3:5" becomes "1_3 to 5".
        suffix.replace(QLatin1Char(','), QLatin1Char('_')).replace(QLatin1Char(':'), QLatin1String(" to "));
    }
    return zaduv + QLatin1Char('_') + suffix + QLatin1String(".pdf");
}

QString face_file_name(const QString& image_file, qint64 parts, qint64 part) {
    const QString base = QFileInfo(image_file).completeBaseName();
    if (parts == 1) return base + QLatin1String(".pdf");
    return base + QLatin1Char('_') + QString::number(part) + QLatin1String(".pdf");
}

QString sheet_side_file_name(const QString& picture_side_name, bool front) {
    // Cuts four characters without looking at them, so the name passed in must already end in
    // ".pdf".
    const QString base = picture_side_name.chopped(QLatin1String(".pdf").size());
    return base + (front ? QLatin1String("_front.pdf") : QLatin1String("_back.pdf"));
}

QString numbered_face_file_name(int face, int digits, const QString& name) {
    // The name is appended after arg() has run, so a "%1" inside it stays as it is.
    return QStringLiteral("%1 ").arg(face, digits, 10, QLatin1Char('0')) + name;
}

int face_number_digits(qsizetype faces) { return std::max(2, int(QString::number(faces).size())); }

namespace {

bool holds_a_page(const face_to_name& face) {
    return std::any_of(face.pages.begin(), face.pages.end(), [](int page) { return page > 0; });
}

// The space after each number keeps pages 1, 23 apart from 12, 3. Order counts: the same pages
// arranged otherwise give another key.
QString pages_key(const std::vector<int>& pages) {
    QString key;
    for (int page : pages) key += QString::number(page) + QLatin1Char(' ');
    return key;
}

}  // namespace

// The result runs parallel to `job`; a face without a name stays nullopt there and takes no
// number.
std::vector<std::optional<QString>> job_face_names(const std::vector<face_to_name>& whole_album,
                                                   const std::vector<face_to_name>& job) {
    const int faces = static_cast<int>(std::count_if(whole_album.begin(), whole_album.end(),
                                                     [](const face_to_name& face) { return face.name.has_value(); }));
    const int digits = face_number_digits(faces);
    std::map<QString, std::deque<QString>> names_by_pages;  // in print order
    std::map<int, int> number_of_page;                      // the first face holding the page
    int number = 0;
    for (const face_to_name& face : whole_album) {
        if (!face.name) continue;
        ++number;
        // A face without a page still uses up its number, but cannot be found by its pages.
        if (holds_a_page(face))
            names_by_pages[pages_key(face.pages)].push_back(numbered_face_file_name(number, digits, *face.name));
        for (int page : face.pages)
            if (page > 0) number_of_page.try_emplace(page, number);
    }

    std::vector<std::optional<QString>> names(job.size());
    std::vector<std::pair<std::size_t, int>> others;  // a face the whole album has not, with its number
    std::map<int, int> others_at;
    for (std::size_t i = 0; i < job.size(); ++i) {
        if (!job[i].name) continue;
        if (holds_a_page(job[i])) {
            const auto same = names_by_pages.find(pages_key(job[i].pages));
            if (same != names_by_pages.end() && !same->second.empty()) {
                names[i] = same->second.front();
                // Each name is given once: faces with equal pages take successive numbers, and one
                // more than the album has falls through to the sub-numbered ones.
                same->second.pop_front();
                continue;
            }
        }
        const auto anchor = number_of_page.find(job[i].anchor_page);
        // An anchor page on no named face puts the face after the last number.
        const int at = anchor == number_of_page.end() ? faces : anchor->second;
        others.emplace_back(i, at);
        ++others_at[at];
    }
    // The widest sub-number must be known before any name is made: two faces at 3 of 12 become
    // "03-1 " and "03-2 ", ten would start at "03-01 ".
    int most = 0;
    for (const auto& [at, count] : others_at) most = std::max(most, count);
    const int sub_digits = static_cast<int>(QString::number(most).size());
    std::map<int, int> given;
    for (const auto& [i, at] : others)
        names[i] = QStringLiteral("%1-%2 ")
                       .arg(at, digits, 10, QLatin1Char('0'))
                       .arg(++given[at], sub_digits, 10, QLatin1Char('0')) +
                   *job[i].name;
    return names;
}

QString split_page_file_name(int page_no) { return QStringLiteral("Page_%1.jpg").arg(page_no); }
