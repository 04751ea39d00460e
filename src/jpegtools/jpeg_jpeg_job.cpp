#include "jpegtools/jpeg_jpeg_job.h"

#include <Magick++.h>
#include <QDir>
#include <QFile>
#include <QHash>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "jpegtools/jpeg_geometry.h"
#include "pdf/c_locale_scope.h"
#include "pdf/write_failure.h"
#include "pdf/machine_capacity.h"
#include "pdf/magick_start.h"
#include "pdf/render_page.h"
#include "shared/copy_replacing.h"
#include "shared/image_intake.h"
#include "shared/split_parts.h"

namespace {

struct job_cancelled {};

// GraphicsMagick turns a CMYK image by other than right angles into one labelled RGB whose
// pixels still hold the inks, which would be written as an RGB JPEG of false colours. The label
// is put back, and the corners that the turn opens are filled with no ink (paper white).
void rotate_keeping_colour_space(Magick::Image& image, double degrees) {
    const Magick::ColorspaceType colour_space = image.colorSpace();
    if (colour_space == Magick::CMYKColorspace) image.backgroundColor(Magick::Color(0, 0, 0, 0));
    image.rotate(degrees);
    if (image.colorSpace() == colour_space) return;
    image.modifyImage();
    image.image()->colorspace = colour_space;
}

bool swaps_sides(Magick::OrientationType orientation) {
    return orientation >= Magick::LeftTopOrientation;
}

// Read by name, so the compressed file is streamed and never held whole in memory; the
// JPEG type's extensions keep GraphicsMagick from taking any part of the name as an option.
std::string magick_path(const QFileInfo& file) {
    return QFile::encodeName(file.absoluteFilePath()).toStdString();
}

QSize stored_size(const std::string& path) {
    Magick::Image header;
    header.quiet(true);
    header.ping(path);
    return QSize(static_cast<int>(header.columns()), static_cast<int>(header.rows()));
}

// The JPEG decoder can hand out the image at 1/2, 1/4 or 1/8 of its size straight from the
// compressed data; telling it the target size lets it do so when the scale is half or less.
void read_for_scale(Magick::Image& image, const std::string& path, QSize target) {
    image.size(Magick::Geometry(target.width(), target.height()));
    read_refusing_lost_data(image, path);
}

// GraphicsMagick's pixel-replicating and averaging scale, to exactly that size.
void scale_exactly(Magick::Image& image, QSize size) {
    Magick::Geometry geometry(size.width(), size.height());
    geometry.aspect(true);
    image.scale(geometry);
}

}  // namespace

QString job_summary(const jpeg_jpeg_result& result) {
    QString text = QString::number(result.written) + " New Jpegs saved in New_Jpegs folder";
    if (result.failed.isEmpty()) return text;
    QStringList names;
    QStringList reasons;
    for (const jpeg_jpeg_failure& failure : result.failed) {
        names << failure.file;
        reasons << failure.file + " : " + failure.reason;
    }
    return text + "\nUnable to convert " + names.join(", ") + "\n" + reasons.join('\n');
}

QString closing_message(const QFileInfo& folder, const new_jpegs_result& run) {
    if (run.folder == folder_outcome::kept) return {};
    QStringList paragraphs{run.folder == folder_outcome::failed ? run.problem : job_summary(run.files)};
    if (run.earlier_kept) paragraphs << earlier_jpegs_kept(folder);
    if (!run.leftover.isEmpty()) paragraphs << run.leftover;
    return paragraphs.join('\n');
}

jpeg_jpeg_job::jpeg_jpeg_job(jpeg_jpeg_settings settings_, QList<QFileInfo> files_)
    : settings(std::move(settings_)), files(std::move(files_)) {}

// One input's JPEG files, encoded in memory while other files are still being worked on.
struct jpeg_jpeg_job::encoded_file {
    std::vector<std::pair<QString, Magick::Blob>> jpegs;   // output name and bytes, in part order
    std::optional<QString> failure;                        // the library's message
};

// Files are encoded side by side but written in list order, as when one file followed the
// other: a stop leaves the first files of the list whole, and the folder's dates follow it.
class jpeg_jpeg_job::list_order_writer {
public:
    list_order_writer(const jpeg_jpeg_job& job, const QString& folder)
        : job(job), folder(folder), done(job.files.size()) {}

    // Takes entry i's outcome and writes every entry whose turn has come.
    void finished(int i, encoded_file outcome) {
        const std::lock_guard lock(mutex);
        done[i] = std::move(outcome);
        for (; next < done.size() && done[next]; ++next) {
            write(job.files[next].fileName(), *done[next]);
            done[next].reset();
        }
        turn_came.notify_all();
    }

    // Waits until entry i is no more than `ahead` entries past the first one not yet written, or the
    // job is cancelled: the files encoded and waiting for their turn stay as few, and their memory as
    // small, whatever the length of the list behind one slow file.
    void wait_for_room(std::size_t i, std::size_t ahead) {
        std::unique_lock lock(mutex);
        turn_came.wait(lock, [&] { return job.cancel_job || i < next + ahead; });
    }

    // A worker left its entry unfinished for a cancel: those waiting for that entry's turn go on.
    void stopped() {
        const std::lock_guard lock(mutex);
        turn_came.notify_all();
    }

    jpeg_jpeg_result result() {
        const std::lock_guard lock(mutex);
        return written;
    }

private:
    void write(const QString& file, const encoded_file& outcome) {
        try {
            for (const auto& [name, jpeg] : outcome.jpegs) write_jpeg(name, jpeg);
        } catch (const job_cancelled&) {
            return;
        } catch (const std::exception& e) {
            written.failed.append({file, QString::fromLocal8Bit(plain_reason(e))});
            return;
        }
        if (outcome.failure) written.failed.append({file, *outcome.failure});
    }

    void write_jpeg(const QString& name, const Magick::Blob& jpeg) {
        job.stop_when_cancelled();
        // Written under a temporary name and renamed when complete: a stop or a full disk leaves
        // no part file.
        const QByteArrayView bytes(static_cast<const char*>(jpeg.data()), static_cast<qsizetype>(jpeg.length()));
        if (const QString reason = write_bytes_replacing(folder.filePath(name), bytes); !reason.isEmpty())
            throw std::runtime_error(reason.toStdString());
        ++written.written;
    }

    const jpeg_jpeg_job& job;
    const QDir folder;
    std::mutex mutex;
    std::condition_variable turn_came;
    std::vector<std::optional<encoded_file>> done;   // by list index, until written
    std::size_t next = 0;                            // the first entry not yet written
    jpeg_jpeg_result written;
};

int jpeg_jpeg_job::workers() const {
    ensure_magick();
    // Measured: a 24 Mpx camera file peaks near 300 MB while it is decoded, scaled and encoded.
    constexpr std::int64_t bytes_per_pixel = 13;
    std::int64_t largest_pixels = 0;
    for (int i = 0; i < files.size(); ++i) {
        try {
            const QSize stored = stored_size(magick_path(files[i]));
            const QSize target = resampled_size(stored, settings.m_max_res, std::max(1, settings.m_res.value(i)));
            largest_pixels = std::max({largest_pixels, std::int64_t(stored.width()) * stored.height(),
                                       std::int64_t(target.width()) * target.height()});
        } catch (const std::exception&) {
            // The file fails when its turn comes, with the reason.
        }
    }
    return worker_count(usable_cores(), available_memory_bytes(), largest_pixels * bytes_per_pixel,
                        static_cast<int>(files.size()));
}

jpeg_jpeg_result jpeg_jpeg_job::run(const std::function<void(int)>& progress) {
    return write_into(settings.nf, progress);
}

namespace {

new_jpegs_result folder_failure(const QString& problem, bool earlier_kept) {
    new_jpegs_result run;
    run.folder = folder_outcome::failed;
    run.problem = problem;
    run.earlier_kept = earlier_kept;
    return run;
}

// A file of the folder's name and a link to no folder, told before anything is asked, and the
// question: the run ends there, before anything is written.
std::optional<new_jpegs_result> stopped_before_writing(const QFileInfo& folder) {
    if (const std::optional<QString> refusal = folder_refusal(folder)) return folder_failure(*refusal, false);
    if (!output_folder_may_be_replaced(folder, QStringLiteral("the JPEGs of the listed photos"))) {
        new_jpegs_result kept;
        kept.folder = folder_outcome::kept;
        return kept;
    }
    return std::nullopt;
}

// With no earlier folder to keep, the files of a job that reached its end stay, as the files that
// failed are named; a cancelled job leaves none.
void settle(staged_output_folder& staging, new_jpegs_result& run) {
    if (staging.takes_run(!run.files.cancelled, run.files.failed.isEmpty())) {
        const std::optional<QString> problem = staging.put_in_place();
        run.leftover = staging.leftover();
        if (!problem) return;
        run.folder = folder_outcome::failed;
        run.problem = *problem;
    }
    run.files.written = 0;  // they go with the hidden folder
    run.earlier_kept = staging.replaces_earlier();
}

}  // namespace

new_jpegs_result jpeg_jpeg_job::run_into_new_jpegs(const std::function<void(int)>& progress) {
    const QFileInfo folder(settings.nf);
    if (std::optional<new_jpegs_result> stopped = stopped_before_writing(folder)) return *stopped;
    if (reached_through_link(folder)) {
        // What a killed run left hidden of these JPEGs goes before this run adds its own.
        remove_abandoned_temporaries_of(folder, output_file_names());
        new_jpegs_result run;
        run.files = write_into(folder.absoluteFilePath(), progress);
        return run;
    }
    staged_output_folder staging(folder);
    if (!staging.problem().isEmpty()) return folder_failure(staging.problem(), staging.replaces_earlier());
    new_jpegs_result run;
    run.files = write_into(staging.path(), progress);
    settle(staging, run);
    return run;
}

QStringList jpeg_jpeg_job::output_file_names() const {
    QStringList names;
    for (int i = 0; i < files.size(); ++i) names << output_names(files[i].fileName(), settings.m_parts.value(i));
    return names;
}

jpeg_jpeg_result jpeg_jpeg_job::write_into(const QString& folder, const std::function<void(int)>& progress) {
    ensure_magick();
    const c_locale_scope c_numbers;  // the locale is per thread: each worker takes its own below
    const int count = workers();
    std::mutex begin_mutex;
    int begun = 0;
    list_order_writer writer(*this, folder);
    const std::size_t ahead = static_cast<std::size_t>(count) * files_ahead_per_worker;
    // Hands out the next file, once its turn is near, or -1 when none is left or the job is cancelled.
    const std::function<int()> next_file = [&] {
        const std::lock_guard lock(begin_mutex);
        if (begun == files.size()) return -1;
        writer.wait_for_room(static_cast<std::size_t>(begun), ahead);
        if (cancel_job) return -1;
        progress(++begun);
        return begun - 1;
    };
    const int magick_threads = usable_cores() / count;
    // Fresh threads, so that the thread limit stays with them and never reaches the caller's.
    std::vector<std::jthread> pool;
    for (int w = 0; w < count; ++w) {
        try {
            pool.emplace_back([&] {
                const c_locale_scope c_numbers;
                limit_magick_threads(magick_threads);
                work(next_file, writer);
            });
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones running share the files
        }
    }
    if (pool.empty()) work(next_file, writer);
    pool.clear();
    jpeg_jpeg_result result = writer.result();
    result.cancelled = cancel_job;
    return result;
}

void jpeg_jpeg_job::work(const std::function<int()>& next_file, list_order_writer& writer) const {
    for (int i = next_file(); i >= 0; i = next_file()) {
        encoded_file outcome;
        try {
            convert(i, outcome);
        } catch (const job_cancelled&) {
            writer.stopped();
            return;
        } catch (const std::exception& e) {
            outcome.failure = QString::fromLocal8Bit(plain_reason(e));
        }
        writer.finished(i, std::move(outcome));
    }
}

void jpeg_jpeg_job::stop_when_cancelled() const {
    if (cancel_job) throw job_cancelled{};
}

void jpeg_jpeg_job::convert(int i, encoded_file& out) const {
    const int res = settings.m_res.value(i);
    if (res < 1) throw std::runtime_error("no resolution");
    const double ratio = static_cast<double>(settings.m_max_res) / res;

    const std::string path = magick_path(files[i]);
    const QSize stored_target = resampled_size(stored_size(path), settings.m_max_res, res);
    if (stored_target.isEmpty()) throw std::runtime_error("image too small for the resolution");
    Magick::Image image;
    read_for_scale(image, path, stored_target);
    stop_when_cancelled();

    // Shrinking before the orientation turns fewer pixels, enlarging after it; both give the
    // same picture at the same size.
    const bool sides_swap = swaps_sides(image.orientation());
    if (ratio < 1) {
        scale_exactly(image, stored_target);
        undo_orientation(image);
    } else {
        undo_orientation(image);
        scale_exactly(image, sides_swap ? stored_target.transposed() : stored_target);
    }
    stop_when_cancelled();

    image.quality(static_cast<unsigned>(settings.m_max_quality));
    image.resolutionUnits(Magick::PixelsPerInchResolution);
    image.density(Magick::Geometry(settings.m_max_res, settings.m_max_res));
    if (const int rot = settings.m_rot.value(i)) rotate_keeping_colour_space(image, rot);
    const Magick::Blob empty;
    for (const char* profile : {"EXIF", "IPTC", "XMP"}) image.profile(profile, empty);

    const int parts = settings.m_parts.value(i);
    const QStringList names = output_names(files[i].fileName(), parts);
    if (parts <= 1) {
        encode_jpeg(image, names.first(), out);
        return;
    }
    const QSize size(image.columns(), image.rows());
    const double aext = overlap_px(settings.m_extend_image, settings.pref_unit, settings.m_max_res);
    for (int j = 1; j <= parts; ++j) {
        const QRect box = part_geometry(size, parts, j, aext, settings.side_by_side);
        Magick::Image part = image;
        part.crop(Magick::Geometry(box.width(), box.height(), box.x(), box.y()));
        encode_jpeg(part, names[j - 1], out);
    }
}

void jpeg_jpeg_job::encode_jpeg(Magick::Image& image, const QString& name, encoded_file& out) const {
    stop_when_cancelled();
    image.magick("JPEG");
    Magick::Blob encoded;
    image.write(&encoded);
    out.jpegs.emplace_back(name, std::move(encoded));
}

namespace {

std::optional<QString> number_refusal(const jpeg_jpeg_settings& settings,
                                      const QList<QFileInfo>& files, const QList<QSize>& pixels) {
    if (settings.m_max_res < 1 || settings.m_max_res > 2400)
        return QString("Max. Resolution must be from 1 to 2400");
    if (settings.m_max_quality < 1 || settings.m_max_quality > 100)
        return QString("JPEG Quality must be from 1 to 100");
    for (int i = 0; i < files.size(); ++i) {
        const int res = settings.m_res.value(i);
        if (res < 1) continue;  // the worker reports such a file as failed
        const QSize size = resampled_size(pixels.value(i), settings.m_max_res, res);
        const int smaller_side = std::min(size.width(), size.height());
        if (smaller_side < 1)
            return files[i].fileName() + " would be less than one pixel at " +
                   QString::number(settings.m_max_res) + " ppi";
        const int parts = settings.m_parts.value(i);
        if (parts < 1 || parts > smaller_side)
            return "Split of " + files[i].fileName() + " must be from 1 to " +
                   QString::number(smaller_side);
        // Such a file could never be written, yet it would be resampled first: at 1200 ppi a
        // phone's 72 ppi photo takes some 27 GB. A split one may still give parts that fit.
        const int larger_side = std::max(size.width(), size.height());
        if (parts == 1 && larger_side > max_render_side_px)
            return files[i].fileName() + " would be " + QString::number(larger_side) + " pixels long at " +
                   QString::number(settings.m_max_res) + " ppi, more than a JPEG can hold (" +
                   QString::number(max_render_side_px) + ")";
    }
    return std::nullopt;
}

// File systems that ignore letter case would make a.JPG and A.jpg one file: compare alike.
std::optional<QString> colliding_outputs(const jpeg_jpeg_settings& settings,
                                         const QList<QFileInfo>& files) {
    QHash<QString, QString> writer_of;
    for (int i = 0; i < files.size(); ++i) {
        for (const QString& name : output_names(files[i].fileName(), settings.m_parts.value(i))) {
            const QString key = name.toLower();
            if (writer_of.contains(key))
                return writer_of[key] + " and " + files[i].fileName() +
                       " would both be saved as " + name + ". Please rename one of them.";
            writer_of.insert(key, files[i].fileName());
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> job_refusal(const jpeg_jpeg_settings& settings,
                                   const QList<QFileInfo>& files, const QList<QSize>& pixels) {
    if (settings.nf.isEmpty())
        return QString("No folder for New_Jpegs. Please select the JPEGS to convert again.");
    if (auto refusal = number_refusal(settings, files, pixels)) return refusal;
    if (auto refusal = input_inside_folder(QFileInfo(settings.nf), files))
        return reached_through_link(QFileInfo(settings.nf)) ? QStringLiteral("New_Jpegs leads to the folder of the photos")
                                                            : *refusal;
    return colliding_outputs(settings, files);
}
