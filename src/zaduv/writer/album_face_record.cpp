/*
 * Keeps a JSON record of the faces written into an output folder and compares it with what lies on
 * disk. A job's cycle starts by taking face_record_lock, then reads the record, finds its own
 * album with same_album, checks the earlier faces with still_as_written and replaces the record
 * whole. Pictures and faces are both recognised by the same SHA-256 helpers, so identities made in
 * one run compare equal in a later one. Reading rejects a malformed record as a whole, and
 * failures to write or rename come back as text, empty on success. The last functions word the
 * questions asked before faces are replaced or removed.
 */
#include "zaduv/writer/album_face_record.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include "pdf/replace_file.h"
#include "shared/file_name_check.h"
#include "zaduv/writer/album_output_names.h"

namespace {

// Hidden where a hidden name is a dot, so that a hot folder taking every PDF passes it by.
const QString record_name = QStringLiteral(".zaduv_faces.json");
// A file of its own, because the record is replaced by a rename: a lock on the record would stay
// with the old inode, and the next job would lock the new one beside it. The leading dot also
// makes is_face_name() refuse it.
const QString lock_name = QStringLiteral(".zaduv_faces.lock");

QJsonArray json_texts(const QStringList& texts) { return QJsonArray::fromStringList(texts); }

// The size goes in as text, since a JSON number may pass through a double, which is exact only up
// to 2^53. face_of() accepts nothing but text for it, so the two must change together.
QJsonObject json_face(const recorded_face& face) {
    return {{"name", face.name},
            {"size", QString::number(face.size)},
            {"sha256", QString::fromLatin1(face.sha256)},
            {"pictures", json_texts(face.pictures)}};
}

// A record's values are taken only when each is of its kind: a record edited by hand or cut
// short is damaged, not a record of fewer faces.
std::optional<QStringList> texts_of(const QJsonValue& value) {
    // A missing key reads as an undefined value, which is no array, so it counts as damage; an
    // empty array is a valid empty list.
    if (!value.isArray()) return std::nullopt;
    QStringList texts;
    for (const QJsonValue& text : value.toArray()) {
        if (!text.isString()) return std::nullopt;
        texts << text.toString();
    }
    return texts;
}

// The members may be looked up before the value is known to be an object: toObject() gives an
// empty object for any other kind, and the test below then rejects it.
std::optional<recorded_face> face_of(const QJsonValue& value) {
    const QJsonObject json = value.toObject();
    const QJsonValue name = json.value("name"), size = json.value("size"), sha256 = json.value("sha256");
    const std::optional<QStringList> pictures = texts_of(json.value("pictures"));
    if (!value.isObject() || !name.isString() || !size.isString() || !sha256.isString() || !pictures)
        return std::nullopt;
    bool whole = false;
    // The whole text must be a number: "12x", an empty text or a number beyond 64 bits leaves
    // `whole` false and makes the face unreadable.
    const qint64 bytes = size.toString().toLongLong(&whole);
    if (!whole || bytes < 0) return std::nullopt;
    return recorded_face{name.toString(), bytes, sha256.toString().toLatin1(), *pictures};
}

// One unreadable face rejects its album, and through face_record_from_json() the whole record.
// Were the face skipped instead, the next write would drop it from the record for good.
std::optional<recorded_album> album_of(const QJsonValue& value) {
    const std::optional<QStringList> pictures = texts_of(value.toObject().value("pictures"));
    const QJsonValue faces = value.toObject().value("faces");
    if (!value.isObject() || !pictures || !faces.isArray()) return std::nullopt;
    recorded_album album{*pictures, {}};
    for (const QJsonValue& face : faces.toArray()) {
        std::optional<recorded_face> read = face_of(face);
        if (!read) return std::nullopt;
        album.faces.push_back(std::move(*read));
    }
    return album;
}

std::optional<album_face_record> record_of(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return face_record_from_json(document.object());
}

// The hash in hex, or nullopt where the file cannot be opened or read to its end. It follows
// links, so a caller that must not accept one checks for that itself, as still_as_written() does.
std::optional<QByteArray> sha256_of(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const std::optional<recorded_face> contents = contents_of(fd);
    ::close(fd);
    return contents ? std::optional<QByteArray>(contents->sha256) : std::nullopt;
}

QString unable_to_write(const QString& path, const QString& reason) {
    return QStringLiteral("Unable to write ") + QDir::toNativeSeparators(path) + '\n' + reason;
}

QString system_reason(int error) { return QString::fromStdString(std::generic_category().message(error)); }

// What lies at `path`, the link itself where it is one; nullopt when nothing does.
std::optional<mode_t> entry_type(const QString& path) {
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0) return std::nullopt;
    // The permission bits are masked off, so callers can compare the result with S_IFREG directly.
    return entry.st_mode & S_IFMT;
}

}  // namespace

QString face_record_path(const QString& folder) { return QDir(folder).filePath(record_name); }

// The inverse of face_record_from_json(): a key added or renamed here must be read there, in
// json_face() and face_of() likewise.
QJsonObject face_record_json(const album_face_record& record) {
    QJsonArray albums;
    for (const recorded_album& album : record.albums) {
        QJsonArray faces;
        for (const recorded_face& face : album.faces) faces.append(json_face(face));
        albums.append(QJsonObject{{"pictures", json_texts(album.pictures)}, {"faces", faces}});
    }
    return {{"albums", albums}};
}

// An empty "albums" array is a whole record without albums, while a missing one is damage.
std::optional<album_face_record> face_record_from_json(const QJsonValue& json) {
    const QJsonValue albums = json.toObject().value("albums");
    if (!json.isObject() || !albums.isArray()) return std::nullopt;
    album_face_record record;
    for (const QJsonValue& album : albums.toArray()) {
        std::optional<recorded_album> read = album_of(album);
        if (!read) return std::nullopt;
        record.albums.push_back(std::move(*read));
    }
    return record;
}

// The result is copied out of the temporary reader before that goes, so the reference read()
// returns does not outlive it.
face_record_reading read_face_record(const QString& folder) { return face_record_reader(folder).read(); }

// The reference returned is to `last_`, which the next call may overwrite: a caller that needs the
// earlier reading afterwards must copy it.
const face_record_reading& face_record_reader::read() {
    const QString path = face_record_path(folder_);
    const std::optional<mode_t> type = entry_type(path);
    using outcome = face_record_reading::outcome;
    if (!type || *type != S_IFREG) return last_ = {type ? outcome::not_a_file : outcome::none, {}};
    // Not blocking, not through a link: whatever took the name since is no record either.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return last_ = {outcome::not_a_file, {}};
    // Checked again on the descriptor, because the name may have been given to something else
    // between entry_type() and the open. Once file.open() succeeds, QFile owns the descriptor and
    // closes it on each way out.
    struct stat opened {};
    QFile file;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return last_ = {outcome::not_a_file, {}};
    }
    // Taken before the contents are read: a change made during the read then gives the file
    // another version, and the next call reads it again.
    const std::array<qint64, 7> version{qint64(opened.st_dev),          qint64(opened.st_ino),
                                        qint64(opened.st_size),         qint64(opened.st_mtim.tv_sec),
                                        qint64(opened.st_mtim.tv_nsec), qint64(opened.st_ctim.tv_sec),
                                        qint64(opened.st_ctim.tv_nsec)};
    // Both tests are needed: `version_` keeps the value of the last whole read even after a later
    // look found the record missing or damaged, when `last_` no longer holds its contents.
    if (last_.found == outcome::read && version == version_) return last_;
    std::optional<album_face_record> record = record_of(file.readAll());
    if (!record) return last_ = {outcome::damaged, {}};
    // Names that cannot be a face's are dropped one by one, unlike malformed values, so nothing
    // later looks for them in the folder. The album stays even if it has no faces left, as its
    // pictures still identify it.
    for (recorded_album& album : record->albums)
        std::erase_if(album.faces, [](const recorded_face& face) { return !is_face_name(face.name); });
    version_ = version;
    return last_ = {outcome::read, std::move(*record)};
}

QString write_face_record(const QString& folder, const album_face_record& record) {
    const QString path = face_record_path(folder);
    // Asked before writing, since the rename would replace a link, or another entry that is no
    // plain file, along with whatever it stood for.
    if (const std::optional<mode_t> type = entry_type(path); type && *type != S_IFREG)
        return unable_to_write(path, QStringLiteral("Something other than a file has its name."));
    return write_json_replacing(path, face_record_json(record));
}

QString write_json_replacing(const QString& path, const QJsonObject& json) {
    const QByteArray bytes = QJsonDocument(json).toJson();
    try {
        write_replacing(QFileInfo(path).filesystemFilePath(), [&](std::FILE* file) {
            // A short write has to throw: the exception leaves write_replacing() and is turned
            // into the returned text below.
            if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file) != std::size_t(bytes.size()))
                throw std::system_error(errno, std::generic_category());
        });
    } catch (const std::system_error& error) {
        return unable_to_write(path, QString::fromStdString(error.code().message()));
    }
    return {};
}

// With "-1" and "-2" taken, the file becomes "-3". Trying the rename itself, rather than asking
// first whether the name is free, leaves no gap in which another job could take it.
kept_aside keep_under_free_name(const QString& path, const QString& pattern) {
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1;; ++n) {
        const QString name = pattern.arg(n);
        if (rename_without_replacing(from.constData(), QFile::encodeName(QFileInfo(path).dir().filePath(name))) == 0)
            return {name, {}};
        // Only a taken name moves on to the next number; any other error would come back for every
        // number and the loop would never end.
        if (errno != EEXIST)
            return {{}, QStringLiteral("Unable to rename ") + QDir::toNativeSeparators(path) + '\n' + system_reason(errno)};
    }
}

QString keep_damaged_record_aside(const QString& folder) {
    return keep_under_free_name(face_record_path(folder), QStringLiteral(".zaduv_faces.damaged-%1.json")).problem;
}

namespace {

// Opened for writing, as a shared disk grants an exclusive lock only then; for reading where
// another operator's account made it, which a lock on this machine's disk takes as well.
int open_lock_file(const QByteArray& path, bool make) {
    // Without `make` a missing lock file stays missing and the open fails. The second try leaves
    // O_CREAT out, as EACCES there concerns a file that another account owns.
    const int fd = open_plain_file(path.constData(), O_RDWR | (make ? O_CREAT : 0));
    return fd < 0 && errno == EACCES ? open_plain_file(path.constData(), O_RDONLY) : fd;
}

}  // namespace

// Ends in one of three states: held; given up, when cancelled while another job had the lock; or
// neither, when the lock file could not be opened or the file system keeps no locks. Callers tell
// the last two apart by given_up().
face_record_lock::face_record_lock(const QString& folder, bool make, const std::function<bool()>& cancelled,
                                   const std::function<void()>& waiting)
    : path_(QFile::encodeName(QDir(folder).filePath(lock_name))) {
    // Looked at again every little while rather than waited for in the system, so that a cancel
    // is seen however long another job takes.
    constexpr int look_every_ms = 50;
    // Kept outside the outer loop, so that `waiting` is not called again when the lock file was
    // replaced and the wait starts over.
    bool told = false;
    for (;;) {
        const int fd = open_lock_file(path_, make);
        if (fd < 0) return;
        // The file opened is waited for even where its name is deleted or taken meanwhile: the job
        // holding it may still be merging the record.
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = errno == EWOULDBLOCK;  // else a file system that keeps no locks
            if (busy && !told && waiting) waiting();
            told = true;
            if (!busy || (cancelled && cancelled())) {
                given_up_ = busy;
                ::close(fd);
                return;
            }
            ::poll(nullptr, 0, look_every_ms);
        }
        // One deleted or replaced while it was waited for locks nothing another job can see.
        if (is_entry_of(path_.constData(), fd)) {
            // The lock lasts as long as this descriptor is open, so it is kept until the
            // destructor.
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
}

bool face_record_lock::still_at_name() const { return fd_ >= 0 && is_entry_of(path_.constData(), fd_); }

// Closing the descriptor releases the lock. The file itself stays in the folder for the next job
// to lock.
face_record_lock::~face_record_lock() {
    if (fd_ >= 0) ::close(fd_);
}

// Compared as sets, so a picture listed twice counts once on either side and the order of the list
// does not matter.
std::optional<std::size_t> same_album(const album_face_record& record, const QStringList& pictures) {
    const QSet<QString> ours(pictures.begin(), pictures.end());
    // Two thirds in whole numbers: of 9 pictures, 6 shared are enough (18 >= 18) and 5 are not (15
    // < 18). Asked of both albums, it keeps a small album from matching a large one that contains
    // it: 6 of 6 passes, but 6 of 10 fails (18 < 20).
    const auto most_of = [](qsizetype shared, qsizetype album) { return shared * 3 >= album * 2; };
    std::optional<std::size_t> best;
    qsizetype best_shared = 0;
    for (std::size_t index = 0; index < record.albums.size(); ++index) {
        const QStringList& theirs = record.albums[index].pictures;
        const QSet<QString> recorded(theirs.begin(), theirs.end());
        const qsizetype shared = QSet<QString>(recorded).intersect(ours).size();
        // The strict comparison keeps the first of equally good albums. It also rules out a match
        // on nothing shared, which two empty lists would otherwise pass, as 0 >= 0.
        if (shared > best_shared && most_of(shared, ours.size()) && most_of(shared, recorded.size())) {
            best = index;
            best_shared = shared;
        }
    }
    return best;
}

// Nettle's SHA-256 uses the processor's SHA instructions where it has them, several times as fast
// as Qt's: a job hashes every picture and every face it writes.
std::optional<recorded_face> contents_of(int fd) {
    sha256_ctx context;
    sha256_init(&context);
    std::vector<std::uint8_t> buffer(1 << 16);
    off_t size = 0;
    ssize_t got = 0;
    // `size` is both the next offset and the count so far, so the size returned is that of exactly
    // the bytes hashed, even if the file grows meanwhile.
    for (; (got = ::pread(fd, buffer.data(), buffer.size(), size)) > 0; size += got)
        sha256_update(&context, static_cast<std::size_t>(got), buffer.data());
    // An error partway gives no result at all, rather than the hash of the part already read.
    if (got < 0) return std::nullopt;
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    const QByteArray sha256(reinterpret_cast<const char*>(digest.data()), static_cast<qsizetype>(digest.size()));
    // The name and the pictures stay empty: a descriptor tells neither, and the caller fills them
    // in where it needs them.
    return recorded_face{{}, size, sha256.toHex(), {}};
}

QString picture_identity(const QString& path) {
    const QFileInfo info(path);
    return QStringLiteral("%1|%2|%3")
        .arg(info.fileName())
        .arg(info.size())
        .arg(QString::fromLatin1(sha256_of(path).value_or(QByteArray())));
}

QStringList picture_identities(const QStringList& files) {
    QStringList distinct = files;
    distinct.removeDuplicates();
    distinct.removeAll(QString());
    // The results come in the order of `distinct`, which lets the loop below pair them by index.
    const QStringList hashed = QtConcurrent::blockingMapped(distinct, picture_identity);
    QHash<QString, QString> identity_of;
    for (qsizetype k = 0; k < distinct.size(); ++k) identity_of.insert(distinct[k], hashed[k]);
    QStringList identities;
    // An empty file name was never hashed, so the lookup gives an empty identity and the result
    // keeps one entry per row: a, empty, a gives A, empty, A, with a read once.
    for (const QString& file : files) identities << identity_of.value(file);
    return identities;
}

// `occurrence` keeps rows showing the same part of the same picture apart; without it their keys
// would be equal.
QString face_picture_key(const QString& identity, qint64 part, int occurrence) {
    return QStringLiteral("%1|%2|%3").arg(identity).arg(part).arg(occurrence);
}

// A file that cannot be read gets an empty hash, which still_as_written() never accepts, so such a
// face is not later taken for the job's own.
recorded_face fingerprint_face(const QString& path, const QString& name, const QStringList& pictures) {
    return {name, QFileInfo(path).size(), sha256_of(path).value_or(QByteArray()), pictures};
}

std::optional<QString> face_path(const QString& folder, const QString& name) {
    if (!is_face_name(name)) return std::nullopt;
    return path_in_folder(folder, name);
}

// A name without a folder's separator, not "." or "..", stays in the folder: no path is needed
// to know it, which matters for a record of many faces.
bool is_face_name(const QString& name) {
    // "Front.PDF" passes; ".Front.pdf" and "Front.pdf.tmp" do not.
    return !name.startsWith('.') && name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) &&
           file_name_problem(name, {}).isEmpty();
}

bool still_as_written(const QString& folder, const recorded_face& face) {
    const std::optional<QString> path = face_path(folder, face.name);
    if (!path) return false;
    const QFileInfo info(*path);
    // The cheap tests come first, so a file of another size is never hashed. isFile() follows
    // links, which is why a link is refused separately even when it leads to a matching file.
    if (!info.isFile() || info.isSymLink() || info.size() != face.size || face.sha256.isEmpty()) return false;
    // An unreadable file gives nullopt, which equals no hash, so it counts as changed.
    return sha256_of(info.filePath()) == face.sha256;
}

namespace {

// "1 PDF", "N PDFs".
QString counted_names(const QStringList& names) {
    return names.size() == 1 ? QStringLiteral("1 PDF") : QStringLiteral("%1 PDFs").arg(names.size());
}

// "A, B, C, D, E and K more".
QString listed_names(const QStringList& names) {
    constexpr qsizetype named = 5;
    QString listed = names.mid(0, named).join(QStringLiteral(", "));
    // Seven names give the first five and " and 2 more"; with exactly five nothing is added.
    if (names.size() > named) listed += QStringLiteral(" and %1 more").arg(names.size() - named);
    return listed;
}

// "it" or "them".
QString them(const QStringList& names) { return names.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"); }

// "a name this job writes" or "names this job writes".
QString written_names(const QStringList& names) {
    return names.size() == 1 ? QStringLiteral("a name this job writes") : QStringLiteral("names this job writes");
}

// "Replace it with this album's face ?" or "Replace them with this album's faces ?".
QString replace_them(const QStringList& names) {
    return QStringLiteral("Replace %1 with this album's %2 ?")
        .arg(them(names), names.size() == 1 ? QStringLiteral("face") : QStringLiteral("faces"));
}

}  // namespace

QString earlier_faces_question(const QStringList& names) {
    // All the values go into one arg() call, so a "%1" inside a file name is shown as it is and
    // not filled in as a place. The other questions rely on the same.
    return QStringLiteral("The output folder holds %1 of an earlier job of this album that this job does not write "
                          "again (%2). Remove %3 once the job is complete ?")
        .arg(counted_names(names), listed_names(names), them(names));
}

QString other_albums_faces_question(const QStringList& names) {
    return QStringLiteral("The output folder holds %1 of another album under %2 (%3). %4")
        .arg(counted_names(names), written_names(names), listed_names(names), replace_them(names));
}

QString files_under_written_names_question(const QStringList& names) {
    // Counted as files rather than by counted_names(), since these need not be faces of an album.
    const QString counted = names.size() == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(names.size());
    return QStringLiteral("The output folder holds %1 under %2 (%3). %4")
        .arg(counted, written_names(names), listed_names(names), replace_them(names));
}

// `shared` and `photos` are only shown here: the caller counts them and decides whether the albums
// share enough to ask.
QString album_sharing_photos_question(const QStringList& names, qsizetype shared, qsizetype photos) {
    return QStringLiteral("The output folder holds %1 of an album sharing %2 of its %3 photos with this one (%4). "
                          "Remove %5 once the job is complete ?")
        .arg(counted_names(names), QString::number(shared), QString::number(photos), listed_names(names), them(names));
}
