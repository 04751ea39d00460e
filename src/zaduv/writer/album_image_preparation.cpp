#include "zaduv/writer/album_image_preparation.h"

#include <Magick++.h>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <malloc.h>

#include "pdf/c_locale_scope.h"
#include "pdf/image_embed.h"
#include "pdf/image_jpeg.h"
#include "pdf/machine_capacity.h"
#include "pdf/magick_start.h"
#include "pdf/write_failure.h"
#include "shared/copy_replacing.h"
#include "shared/image_intake.h"
#include "shared/split_parts.h"
#include "zaduv/writer/album_orientation.h"

namespace {

image_options engine_options(const image_preparation_options& options) {
    image_options o;
    o.save_new_image_format = true;
    o.resolution = options.max_res;
    o.jpeg_quality = options.quality;
    return o;
}

bool fits_resolution(int width_px, int height_px, const image_request& r, const image_preparation_options& options) {
    return limited_pixel_size(width_px, height_px, r.placed_pt.width(), r.placed_pt.height(), engine_options(options)) ==
           std::pair{width_px, height_px};
}

std::string file_head(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::string head(256 * 1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

// Where a JPEG's end marker is looked for: camera trailers are mostly short. A file whose marker
// lies further back is decoded instead, which finds whether any picture data is missing.
constexpr std::streamoff end_marker_tail_bytes = 16 * 1024;

// Whether the JPEG ends with its end marker, read from its last bytes only, so a large file that
// passes through stays unread here. The bytes are taken from after the first scan began, so the
// end marker of a thumbnail in the header does not count.
bool ends_whole(const QString& path, const jpeg_facts& jpeg) {
    std::ifstream in(path.toStdString(), std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    const std::streamoff from = std::max(static_cast<std::streamoff>(jpeg.first_scan_at), size - end_marker_tail_bytes);
    if (!in || from >= size) return false;
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    in.seekg(from);
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    return in && holds_end_of_image(tail);
}

bool upright(Magick::OrientationType o) {
    return o == Magick::UndefinedOrientation || o == Magick::TopLeftOrientation;
}

// What the file's header tells before any pixel is decoded.
struct picture_header {
    bool is_jpeg = false;
    std::optional<jpeg_facts> jpeg;  // set for a JPEG that PDF reads as it is
    bool ends_whole = false;         // that JPEG ends with its end marker
    int exif_orientation = 1;        // the camera tag, 1 when there is none
};

picture_header read_header(const QString& file) {
    picture_header h;
    const std::string head = file_head(file);
    h.is_jpeg = is_jpeg(head);
    h.jpeg = read_jpeg_facts(head);
    if (!h.jpeg) return h;
    h.ends_whole = ends_whole(file, *h.jpeg);
    Magick::Image header;
    header.quiet(true);
    header.ping(file.toStdString());
    h.exif_orientation = camera_orientation(header);
    return h;
}

bool turned_by_tag(int orientation) { return orientation >= 2 && orientation <= 8; }

// A whole JPEG already upright and within the resolution goes in as it is: its bytes are copied
// from the file when the document is written, so nothing would show a file cut short.
bool passes_through(const image_request& r, const picture_header& h, const image_preparation_options& options) {
    return r.parts <= 1 && h.jpeg && h.ends_whole && fits_resolution(h.jpeg->width, h.jpeg->height, r, options) &&
           !turned_by_tag(h.exif_orientation);
}

QRect part_rect(QSize upright_px, const image_request& r, const image_preparation_options& options, double scale) {
    if (r.parts <= 1) return QRect(QPoint(0, 0), upright_px);
    const double overlap = overlap_px(options.extend_image, options.unit, r.res_ppi) * scale;
    return options.orientation->split_rect(upright_px, r.parts, r.part, overlap);
}

// A JPEG needed at half its size or less is decoded at a reduced scale straight away (libjpeg
// scales by 1/2, 1/4 or 1/8 while decoding), which costs a fraction of a full decode and leaves
// less to resample. Not for split pages, which keep the picture's own pixels.
std::optional<Magick::Geometry> reduced_decode_size(const std::vector<image_request>& run, const picture_header& h,
                                                    const image_preparation_options& options) {
    if (!h.jpeg) return std::nullopt;
    const bool quarter_turn = h.exif_orientation >= 5 && h.exif_orientation <= 8;
    const QSize upright_px = quarter_turn ? QSize(h.jpeg->height, h.jpeg->width) : QSize(h.jpeg->width, h.jpeg->height);
    double needed = 0;
    for (const image_request& r : run) {
        if (!r.split_file.isEmpty()) return std::nullopt;
        const QRect rect = part_rect(upright_px, r, options, 1);
        if (rect.isEmpty()) return std::nullopt;
        const auto [tw, th] =
            limited_pixel_size(rect.width(), rect.height(), r.placed_pt.width(), r.placed_pt.height(), engine_options(options));
        needed = std::max({needed, double(tw) / rect.width(), double(th) / rect.height()});
    }
    if (needed > 0.5) return std::nullopt;
    return Magick::Geometry(static_cast<unsigned>(std::ceil(h.jpeg->width * needed)),
                            static_cast<unsigned>(std::ceil(h.jpeg->height * needed)));
}

// Empty when written; else the page's name and the system's reason.
QString split_page_problem(const image_request& r, const QString& reason) {
    if (reason.isEmpty()) return {};
    return QStringLiteral("Unable to write ") + r.split_file + '\n' + reason;
}

QString copy_split_page(const image_request& r) { return split_page_problem(r, copy_replacing(r.file, r.split_file)); }

// Written as JPEG whatever the picture was read as; the picture keeps its own format after.
QString write_split_page(Magick::Image& part, const image_request& r) {
    const std::string format = part.magick();
    part.magick("JPEG");
    Magick::Blob jpeg;
    part.write(&jpeg);
    part.magick(format);
    const QByteArrayView bytes(static_cast<const char*>(jpeg.data()), static_cast<qsizetype>(jpeg.length()));
    return split_page_problem(r, write_bytes_replacing(r.split_file, bytes));
}

// `part` comes whole (sharing its pixels with the picture while other parts need it) and is
// cut here; `scale`: the decoded picture's size against the file's, below 1 after a reduced decode.
prepared_image made_from(Magick::Image part, double scale, const image_request& r,
                         const image_preparation_options& options) {
    if (r.parts > 1) {
        const QRect rect = part_rect(QSize(static_cast<int>(part.columns()), static_cast<int>(part.rows())), r,
                                     options, scale);
        part.crop(Magick::Geometry(static_cast<unsigned>(rect.width()), static_cast<unsigned>(rect.height()), rect.x(),
                                   rect.y()));
        part.page(Magick::Geometry(0, 0, 0, 0));
    }
    if (!r.split_file.isEmpty()) {
        if (QString problem = write_split_page(part, r); !problem.isEmpty()) return {.problem = std::move(problem)};
    }
    const int w = static_cast<int>(part.columns());
    const int h = static_cast<int>(part.rows());
    const auto [tw, th] = limited_pixel_size(w, h, r.placed_pt.width(), r.placed_pt.height(), engine_options(options));
    if (tw != w || th != h) {
        Magick::Geometry size(static_cast<unsigned>(tw), static_cast<unsigned>(th));
        size.aspect(true);
        part.resize(size);
    }
    prepared_image out;
    // A picture that is no JPEG goes into the PDF Flate-compressed: made here, alongside the
    // other pictures, rather than encoded, decoded and compressed again by the writer.
    if (part.magick() != "JPEG") {
        out.flate = flate_image_of(part);
        return out;
    }
    Magick::Blob blob;
    part.write(&blob);
    out.bytes.assign(static_cast<const char*>(blob.data()), blob.length());
    return out;
}

}  // namespace

std::vector<prepared_image> prepare_images(const std::vector<image_request>& run,
                                           const image_preparation_options& options) {
    ensure_magick();
    const c_locale_scope c_numbers;
    std::vector<prepared_image> out;
    if (run.empty()) return out;
    try {
        const picture_header header = read_header(run.front().file);
        if (run.size() == 1 && passes_through(run.front(), header, options)) {
            prepared_image p;
            p.file = run.front().file;
            if (!run.front().split_file.isEmpty()) p.problem = copy_split_page(run.front());
            return {p};
        }
        Magick::Image whole;
        whole.quiet(true);
        const std::optional<Magick::Geometry> reduced = reduced_decode_size(run, header, options);
        if (reduced) whole.size(*reduced);
        if (header.is_jpeg) read_refusing_lost_data(whole, run.front().file.toStdString());
        else whole.read(run.front().file.toStdString());
        const double scale = header.jpeg ? double(whole.columns()) / header.jpeg->width : 1.0;
        if (!upright(whole.orientation())) {
            undo_orientation(whole);
            // The pixels stand upright now: a tag left in the file would have viewers turn them again.
            whole.orientation(Magick::TopLeftOrientation);
        }
        whole.quality(static_cast<unsigned>(options.quality));
        // The last part takes the picture itself: a picture shared with no other is written
        // without a copy of its pixels.
        for (std::size_t k = 0; k < run.size(); ++k)
            out.push_back(made_from(k + 1 == run.size() ? std::move(whole) : whole, scale, run[k], options));
    } catch (const std::exception& e) {
        out.resize(run.size());
        const QString reason = QStringLiteral("Unable to read ") + run.front().file + '\n' + QString::fromStdString(plain_reason(e));
        for (prepared_image& p : out)
            if (p.bytes.empty() && p.file.isEmpty() && !p.flate) p.problem = reason;
    }
    return out;
}

int image_prefetch::workers_for(std::size_t requests, std::int64_t bytes_per_picture) {
    return worker_count(usable_cores(), available_memory_bytes(), bytes_per_picture, static_cast<int>(requests));
}

image_prefetch::image_prefetch(std::vector<image_request> requests, image_preparation_options options, int workers)
    : options_(std::move(options)) {
    // Consecutive parts of one picture make one run, read once.
    for (std::size_t k = 0; k < requests.size(); ++k) {
        const bool continues = k > 0 && requests[k].file == requests[k - 1].file && requests[k].parts > 1 &&
                               requests[k - 1].parts > 1;
        if (!continues) {
            runs_.emplace_back();
            run_start_.push_back(k);
        }
        runs_.back().push_back(requests[k]);
    }
    workers = std::max(1, workers);
    ahead_limit_ = static_cast<std::size_t>(workers) * 2;
    for (int k = 0; k < workers && k < static_cast<int>(runs_.size()); ++k) threads_.emplace_back([this] { work(); });
}

image_prefetch::~image_prefetch() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void image_prefetch::work() {
    limit_magick_threads(1);
    for (;;) {
        std::size_t run = 0;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] {
                return stopping_ || next_run_ >= runs_.size() || run_start_[next_run_] < taken_ + ahead_limit_;
            });
            if (stopping_ || next_run_ >= runs_.size()) return;
            run = next_run_++;
        }
        std::vector<prepared_image> made = prepare_images(runs_[run], options_);
        // A decoded picture's buffers go back to the system before the next: each worker's heap
        // would otherwise keep the largest it ever held, and memory would follow the album's length.
        // Pictures that go in by their files were never decoded, and a trim hands back the
        // writer's free memory too, which it then takes from the system again for every face.
        if (std::any_of(made.begin(), made.end(), [](const prepared_image& p) { return p.file.isEmpty(); }))
            malloc_trim(0);
        {
            std::lock_guard lock(mutex_);
            for (std::size_t k = 0; k < made.size(); ++k) ready_[run_start_[run] + k] = std::move(made[k]);
        }
        changed_.notify_all();
    }
}

prepared_image image_prefetch::take(std::size_t k) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return ready_.count(k) > 0; });
    prepared_image p = std::move(ready_[k]);
    ready_.erase(k);
    taken_ = k + 1;
    lock.unlock();
    changed_.notify_all();
    return p;
}
