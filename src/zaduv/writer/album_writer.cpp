#include "zaduv/writer/album_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <deque>
#include <filesystem>
#include <map>
#include <tuple>
#include <utility>

#include "pdf/pdf_engine.h"
#include "shared/file_name_check.h"
#include "shared/module1.h"
#include "shared/output_folder.h"
#include "shared/page_selection.h"
#include "shared/whole_value.h"
#include "zaduv/decorations/job_decoration_settings.h"
#include "zaduv/decorations/sheet_decorations.h"
#include "zaduv/model/album_cell_placement.h"
#include "zaduv/model/description_variables.h"
#include "zaduv/writer/album_completed_files.h"
#include "zaduv/writer/album_face_writes.h"
#include "zaduv/writer/album_image_preparation.h"
#include "zaduv/writer/album_orientation.h"
#include "zaduv/writer/album_output_folder.h"
#include "zaduv/writer/album_output_names.h"
#include "zaduv/writer/album_page_order.h"
#include "zaduv/writer/album_sheet_geometry.h"
#include "zaduv/writer/face_planning.h"

using Module1::val;

namespace {

const QString status_end = QStringLiteral("END");
const QString status_error = QStringLiteral("ERROR");

// Ends the job with its message; the writer drops an open document on the way out.
struct job_stop {
    QString message;
};

QString comma_form(const QString& group) {
    return QLatin1Char(',') + group.trimmed().replace(QLatin1Char(' '), QLatin1Char(',')) + QLatin1Char(',');
}

QString parent_folder_of(const album_job_settings& in) {
    return in.output_folder.isEmpty() ? in.default_folder : in.output_folder;
}

// The writer's strategy and policy for a job's "Hor"/"Ver".
struct job_axis {
    explicit job_axis(const QString& hor_ver) : is_vertical(is_vertical_job(hor_ver)) {}
    const album_orientation& orientation() const { return album_orientation_of(is_vertical); }
    album_writer_policy policy() const { return is_vertical ? vertical_policy() : horizontal_policy(); }

    const bool is_vertical;
};

std::optional<QString> sheet_or_folder_refusal(const album_job_settings& in, const job_axis& axis) {
    if (std::optional<QString> problem =
            sheet_problem(in.snapshot, axis.orientation(), axis.policy().one_page_per_sheet_when_repeating, in.unit))
        return problem;
    // An album of blank pages has no picture's folder to go to; the working folder is no choice.
    if (parent_folder_of(in).isEmpty())
        return QStringLiteral("No folder to write the PDF into. Please select a Destination Folder.");
    return std::nullopt;
}

}  // namespace

struct album_writer::state {
    const album_job_settings& in;
    pdf_engine& engine;
    const album_writer_callbacks& callbacks;
    const album_orientation& orientation;
    album_writer_policy policy;
    decoration_settings decoration_job;
    std::optional<sheet_decorations> decorations;  // made again when a face's sheet size differs

    album_job_snapshot s;  // the working copy: the geometry fills in sizes later groups start from
    album_writer_result result;
    const QString parent_folder;
    QString split_folder;                      // empty: no split-page files
    std::vector<std::optional<QStringList>> planned_pages;  // per group; nullopt: one page per sheet
    QStringList document_pages;  // the selected pages the open document holds
    album_completed_files completed;
    // Per-face output: each group's face names, none for a face with nothing to print; the
    // faces by name with the pictures on each, and whether they are every face of the whole album.
    std::vector<std::vector<std::optional<QString>>> face_names;
    album_faces_to_write faces_to_write;
    // Per-face output: the folder the faces go to, once its questions are asked, and the faces
    // being written into it (after it: ended before it).
    std::optional<album_output_folder> face_folder;
    std::optional<album_face_writes> face_writes;
    QString face_aside;  // the hidden name the open face is written under
    QString s_pages;
    decoration_state deco;
    int pv = 0;  // cells visited in the group, blank ones too
    bool records_pages = false;  // the group prints a page selection, which the memory records

    bool document_open = false;
    // Sheet and fill pictures made lately, newest last: one picture is often named for many pages,
    // and turning or scaling it again for each would cost a whole decode per page.
    struct made_sheet_picture {
        QString file;
        QSizeF placed_pt;
        prepared_image picture;
    };
    std::deque<made_sheet_picture> sheet_pictures;

    state(const album_job_settings& settings, pdf_engine& e, const album_writer_callbacks& c,
          const album_orientation& o, album_writer_policy p)
        : in(settings), engine(e), callbacks(c), orientation(o), policy(std::move(p)),
          decoration_job(decoration_settings_for(settings)), s(settings.snapshot),
          parent_folder(parent_folder_of(settings)) {
        deco.zaduv = in.zaduv;
        deco.order = in.order;
        deco.customer = in.customer;
        deco.date = Module1::current_date_string();
    }

    double P(double v) const { return album_points(v, in.unit); }
    bool cancelled() const { return callbacks.cancelled && callbacks.cancelled(); }
    bool ask(const QString& question) const { return callbacks.question && callbacks.question(question); }
    bool ask_defaulting_no(const QString& question) const {
        return callbacks.question_defaulting_no ? callbacks.question_defaulting_no(question) : ask(question);
    }
    bool separated() const { return s.m_separate_substrate || s.m_separate_lamination; }
    QString group_name(qsizetype g) const {
        if (s.m_separate_substrate) return in.paper.value(g);
        if (s.m_separate_lamination) return in.lamination.value(g);
        return {};
    }
    bool group_has_pages(qsizetype g) const { return !in.psel.value(g).trimmed().isEmpty(); }
    bool sized_by_pictures() const { return in.snapshot.m_alb_wd.isEmpty() && in.snapshot.m_alb_ht.isEmpty(); }
    bool one_page_per_sheet_job() const {
        return sized_by_pictures() && !(s.m_repeat_pages && !policy.one_page_per_sheet_when_repeating);
    }

    void run();
    void check_album_name() const;
    void check_file_names() const;
    void check_face_names() const;
    QString output_path(const QString& file_name) const;
    void plan_pages();
    struct face_of_job {
        qsizetype group = 0;
        face_to_name face;
        std::vector<face_picture> pictures;
    };
    void name_faces();
    std::vector<face_of_job> faces_to_name();
    std::vector<face_picture> pictures_on(const face_plan& face) const;
    void read_face_folder_ahead();
    void prepare_face_folder();
    QString split_folder_path() const { return output_path(QStringLiteral("Split_Jpegs")); }
    void check_split_folder() const;
    void prepare_split_folder();
    struct group_layout {
        album_sheet_geometry geometry;
        bool double_sided = false;
        QStringList faces;  // in output order; empty: the group has no sheet
    };
    group_layout lay_out_group(qsizetype g);
    std::vector<face_plan> plan_group_faces(const group_layout& layout, std::vector<image_request>& requests) const;
    void check_before_asking();
    void write_group(qsizetype g);
    QStringList group_faces(qsizetype g, const album_sheet_geometry& geometry, bool double_sided);
    std::optional<QString> face_output_name(int ip, const std::vector<face_plan>& plan, bool double_sided) const;
    std::optional<QString> named_after_picture(const face_plan& face) const;
    void ask_variables();
    void begin_document(const QString& path);
    void end_document(const QString& path);
    void hand_over_face(const QString& path);
    [[noreturn]] void stop_writing(const QString& path);
    void face_written(const album_face_writes::written_face& face);
    void apply_document_settings();
    void write_face(int ip, const face_plan& face, image_prefetch& pictures, const QString& face_path);
    void paint_background(int ip, double w, double h);
    void draw_cell(const cell_plan& cell, const face_plan& face, image_prefetch& pictures);
    void fill_page(const cell_plan& cell);
    void decorate_page(const cell_plan& cell);
    void finish_face(int ip, const face_plan& face);
    void with_cmyk(const std::function<void()>& draw);
    void place_picture(const QString& file, const QRectF& box);
    const prepared_image& sheet_picture(const QString& file, QSizeF placed_pt);
    image_preparation_options picture_options() const;
    bool insert_picture(const prepared_image& picture, const QRectF& box);
    job_stop engine_stop(const QString& what) const;
    job_stop placing_stop(const QString& picture) const;
    void end_job();
    void fail(const QString& message);
    void record_completed_files();
};

void album_writer::state::run() {
    if (!s.m_combine_jpegs) read_face_folder_ahead();
    if (const std::optional<QString> problem = album_job_refusal(in)) throw job_stop{*problem};
    check_album_name();
    // Every question comes before anything is deleted or written.
    plan_pages();
    name_faces();
    prepare_face_folder();
    prepare_split_folder();
    for (qsizetype g = 0; g < in.psel.size(); ++g) {
        if (cancelled()) break;
        if (!group_has_pages(g)) continue;
        write_group(g);
        if (cancelled()) break;
    }
    end_job();
}

void album_writer::state::check_album_name() const {
    if (const QString problem = file_name_problem(in.zaduv, QStringLiteral("The album name")); !problem.isEmpty())
        throw job_stop{problem};
}

// The names the files take from the pictures and from the substrate or lamination groups.
void album_writer::state::check_file_names() const {
    if (!s.m_combine_jpegs) check_face_names();
    if (!separated()) return;
    const QString what = s.m_separate_substrate ? QStringLiteral("The substrate") : QStringLiteral("The lamination");
    for (qsizetype g = 0; g < in.psel.size(); ++g) {
        if (!group_has_pages(g)) continue;
        if (const QString problem = file_name_problem(group_name(g), what); !problem.isEmpty()) throw job_stop{problem};
    }
}

// Per-face output names each face after the picture it begins with. Every picture of the album
// is checked, whichever faces it begins, so a name is refused before the first face is written,
// and whether the job runs does not hang on where the page order puts a picture.
void album_writer::state::check_face_names() const {
    for (qsizetype img = 0; img < in.files.size(); ++img) {
        if (in.files[img].isEmpty()) continue;
        const QString name = face_file_name(in.files[img], s.m_parts.value(img, 1), 1);
        if (const QString problem = file_name_problem(name, QStringLiteral("The file name")); !problem.isEmpty())
            throw job_stop{problem};
    }
}

QString album_writer::state::output_path(const QString& file_name) const {
    if (const QString problem = file_name_problem(file_name, QStringLiteral("The file name")); !problem.isEmpty())
        throw job_stop{problem};
    const std::optional<QString> path = path_in_folder(parent_folder, file_name);
    if (!path) throw job_stop{QStringLiteral("The file name \"%1\" leads out of the output folder.").arg(file_name)};
    return *path;
}

// The pages of every group, with the one question about pages printed before (by earlier jobs
// or by an earlier group of this one). Nothing is recorded here: a page counts as printed once
// the file holding it is complete. A group laid out one page per sheet has no page selection.
void album_writer::state::plan_pages() {
    QStringList printed = in.printed_pages;
    if (s.m_opa_cnc != 0) s_pages = s.m_ex_pages;
    planned_pages.assign(static_cast<std::size_t>(in.psel.size()), std::nullopt);
    if (one_page_per_sheet_job()) return;
    for (qsizetype g = 0; g < in.psel.size(); ++g) {
        if (!group_has_pages(g)) continue;
        QStringList pages = separated() ? selected_group_pages(in.snapshot.m_select_pages, in.psel[g], in.pages.total_pages)
                                        : group_page_list(s.m_select_pages, in.pages.total_pages);
        if (is_marker(s.m_select_pages_actual, "Others")) leave_out_printed(pages, printed);
        const QString again = record_printed(pages, printed);
        if (!again.isEmpty() && !ask(already_printed_question(again))) throw job_stop{QStringLiteral("Job Aborted by user.")};
        planned_pages[static_cast<std::size_t>(g)] = pages;
    }
}

// Per-face output names every face of the job before the first is written, numbered as the
// faces of the whole album are, so that a face printed again by a page selection replaces its
// own file. The groups are laid out on a copy of the working snapshot, so that each is laid out
// again from the same values when it is written.
void album_writer::state::name_faces() {
    if (s.m_combine_jpegs) return;
    const album_job_snapshot before = s;
    const std::vector<std::optional<QStringList>> planned = planned_pages;
    const QString all_pages = expand_page_selection(QStringLiteral("All"), in.pages.total_pages);
    for (qsizetype g = 0; g < in.psel.size(); ++g) {
        std::optional<QStringList>& pages = planned_pages[static_cast<std::size_t>(g)];
        if (pages) pages = group_page_list(separated() ? comma_form(in.psel[g]) : all_pages, in.pages.total_pages);
    }
    std::vector<face_to_name> whole;
    for (const face_of_job& face : faces_to_name()) whole.push_back(face.face);
    planned_pages = planned;
    const std::vector<face_of_job> job = faces_to_name();
    s = before;

    std::vector<face_to_name> job_faces;
    for (const face_of_job& face : job) job_faces.push_back(face.face);
    std::vector<std::optional<QString>> names = job_face_names(whole, job_faces);
    std::map<QString, std::vector<face_picture>>& faces = faces_to_write.faces;
    for (std::size_t i = 0; i < job.size(); ++i)
        if (names[i]) faces[*names[i]] = job[i].pictures;
    const std::vector<std::optional<QString>> whole_names = job_face_names(whole, whole);
    faces_to_write.whole_album = std::all_of(whole_names.begin(), whole_names.end(),
                                             [&](const std::optional<QString>& name) { return !name || faces.contains(*name); });
    // A face with no album page on it only evens out a selection's sheets: on its own in a folder
    // sorted by name it would take a place in the album's print order.
    const auto evens_out = [](const face_to_name& face) {
        return std::all_of(face.pages.begin(), face.pages.end(), [](int page) { return page <= 0; });
    };
    face_names.assign(static_cast<std::size_t>(in.psel.size()), {});
    for (std::size_t i = 0; i < job.size(); ++i) {
        if (names[i] && !faces_to_write.whole_album && evens_out(job[i].face)) {
            faces.erase(*names[i]);
            names[i].reset();
        }
        face_names[static_cast<std::size_t>(job[i].group)].push_back(names[i]);
    }
}

// Every face of the job as its groups are laid out now, in print order, with the name it takes
// from its picture.
std::vector<album_writer::state::face_of_job> album_writer::state::faces_to_name() {
    std::vector<face_of_job> faces;
    for (qsizetype g = 0; g < in.psel.size(); ++g) {
        if (!group_has_pages(g)) continue;
        const group_layout layout = lay_out_group(g);
        if (layout.faces.isEmpty()) continue;
        std::vector<image_request> requests;
        const std::vector<face_plan> plan = plan_group_faces(layout, requests);
        for (int ip = 0; ip < static_cast<int>(plan.size()); ++ip) {
            face_of_job& face = faces.emplace_back();
            face.group = g;
            face.face.pages = face_pages(layout.faces[ip]);
            face.face.name = face_output_name(ip, plan, layout.double_sided);
            const auto first_page = [](const std::vector<int>& pages) {
                const auto page = std::find_if(pages.begin(), pages.end(), [](int p) { return p > 0; });
                return page == pages.end() ? 0 : *page;
            };
            face.face.anchor_page = first_page(face.face.pages);
            if (face.face.anchor_page == 0 && layout.double_sided && (ip ^ 1) < layout.faces.size())
                face.face.anchor_page = first_page(face_pages(layout.faces[ip ^ 1]));
            face.pictures = pictures_on(plan[static_cast<std::size_t>(ip)]);
        }
    }
    return faces;
}

std::vector<face_picture> album_writer::state::pictures_on(const face_plan& face) const {
    std::vector<face_picture> pictures;
    for (const cell_plan& cell : face.cells)
        if (cell.has_image) pictures.push_back({cell.img_no, in.pages.pgs.value(cell.page_no, 1)});
    return pictures;
}

// The folder's questions know the album's pictures by their contents, and the folder's faces by
// its record: both read while the job is planned.
void album_writer::state::read_face_folder_ahead() {
    faces_to_write.identities = QtConcurrent::run(picture_identities, in.files);
    faces_to_write.record = QtConcurrent::run([folder = parent_folder] {
        face_record_reader record(folder);
        record.read();
        return record;
    });
}

// The folder's questions, asked once before anything is written.
void album_writer::state::prepare_face_folder() {
    if (s.m_combine_jpegs) return;
    // The folder's questions tell this album from others by its pictures' contents: a picture that
    // cannot be read would make it another album.
    for (const QString& file : in.files)
        if (QFile picture(file); !file.isEmpty() && !picture.open(QIODevice::ReadOnly))
            throw job_stop{QStringLiteral("Unable to read ") + file + '\n' + picture.errorString()};
    faces_to_write.files = in.files;
    faces_to_write.default_markers = s.m_default;
    face_folder.emplace(parent_folder, [this](const QString& question) { return ask(question); },
                        [this](const QString& question) { return ask_defaulting_no(question); });
    face_folder->settle_interrupted_job();
    if (!face_folder->prepare(faces_to_write)) throw job_stop{QStringLiteral("Job Aborted by user.")};
    face_writes.emplace([this](const album_face_writes::written_face& face) { face_written(face); });
}

// The split pages of an earlier job may be this album's pictures.
void album_writer::state::check_split_folder() const {
    if (!s.m_save_split) return;
    const QString folder = split_folder_path();
    if (const std::optional<QString> input = file_inside(folder, in.files + s.m_v7 + s.m_v8))
        throw job_stop{QStringLiteral("%1 cannot be replaced by the split pages: it holds %2, a picture of this album.")
                           .arg(folder, QDir::toNativeSeparators(*input))};
}

// Asked through the job's question, like every other question of the job.
void album_writer::state::prepare_split_folder() {
    if (!s.m_save_split) return;
    const QString folder = split_folder_path();
    const std::optional<QString> question = output_folder_question(QFileInfo(folder));
    if (question && !ask(*question)) throw job_stop{policy.split_folder_refused};
    const output_folder prepared = replace_output_folder(QFileInfo(folder));
    if (prepared.outcome == folder_outcome::failed) throw job_stop{prepared.problem};
    split_folder = folder;
}

void album_writer::state::apply_document_settings() {
    engine.set_save_new_image_format(true);
    engine.set_jpeg_quality(static_cast<int>(s.m_max_quality));
    engine.set_resolution(static_cast<int>(s.m_max_res));
    engine.set_gstate_flags(8, true);
    engine.set_use_transparency(false);
}

void album_writer::state::begin_document(const QString& path) {
    result.pdf_out = path;
    document_pages.clear();
    face_aside = face_folder ? face_folder->aside_path(path) : QString();
    const QString written_to = face_folder ? face_aside : path;
    document_writer writer;
    if (face_folder)
        writer = [folder = &*face_folder](const std::filesystem::path& aside, const std::function<void(std::FILE*)>& write) {
            folder->write_aside(aside, write);
        };
    if (!engine.create_new_pdf(std::filesystem::path(written_to.toStdString()), std::move(writer)))
        throw engine_stop(QStringLiteral("Unable to create ") + path);
    document_open = true;
}

void album_writer::state::end_document(const QString& path) {
    document_open = false;
    if (face_writes) return hand_over_face(path);
    if (!engine.close_file(callbacks.file_written)) stop_writing(path);
    engine.free_pdf();
    completed.add(path, std::exchange(document_pages, {}));
}

// A face of a per-face album is written while the next is drawn.
void album_writer::state::hand_over_face(const QString& path) {
    std::optional<finished_pdf> face = engine.finish_pdf();
    if (!face) stop_writing(path);
    face_writes->write(path, std::exchange(document_pages, {}), std::move(*face),
                       [folder = &*face_folder, aside = face_aside] { return folder->sync_aside(aside); });
}

void album_writer::state::stop_writing(const QString& path) {
    const job_stop stop = engine_stop(QStringLiteral("Unable to write ") + path);
    engine.free_pdf();
    throw stop;
}

void album_writer::state::face_written(const album_face_writes::written_face& face) {
    const QString problem = face.problem.isEmpty() ? face_folder->written_aside(face.path) : face.problem;
    if (!problem.isEmpty()) throw job_stop{QStringLiteral("Unable to write ") + face.path + '\n' + problem};
    completed.add(face.path, face.pages);
    if (callbacks.file_written) callbacks.file_written(100);
}

album_writer::state::group_layout album_writer::state::lay_out_group(qsizetype g) {
    if (separated()) s.m_select_pages = comma_form(in.psel[g]);
    if (sized_by_pictures()) {
        // Every group's sheets take their own pictures' sizes, not those the last group ended with.
        const album_job_snapshot& job = in.snapshot;
        std::tie(s.m_alb_wd, s.m_alb_ht, s.m_sh_wd, s.m_sh_ht, s.m_rows, s.m_columns) =
            std::tie(job.m_alb_wd, job.m_alb_ht, job.m_sh_wd, job.m_sh_ht, job.m_rows, job.m_columns);
    }
    group_layout layout;
    layout.geometry = compute_sheet_geometry(s, orientation, policy.one_page_per_sheet_when_repeating);
    layout.double_sided = double_sided_order(s.m_duplex, s.m_one_side, group_name(g));
    layout.faces = group_faces(g, layout.geometry, layout.double_sided);
    return layout;
}

std::vector<face_plan> album_writer::state::plan_group_faces(const group_layout& layout,
                                                             std::vector<image_request>& requests) const {
    return face_planner{in, s, orientation, split_folder, callbacks.cancelled}.plan_faces(layout.faces, layout.geometry,
                                                                                          requests);
}

// Whatever refuses the job without its answers, so that it is refused before anything is asked:
// the names its files take from the pictures and groups, split pages that would replace its
// pictures and, per-face output laying out every group as the job will to name its faces, a
// grid that holds no cell.
void album_writer::state::check_before_asking() {
    check_file_names();
    check_split_folder();
    if (s.m_combine_jpegs) return;
    plan_pages();
    name_faces();
}

std::optional<QString> album_job_refusal(const album_job_settings& in) {
    const job_axis axis(in.snapshot.m_hor_ver);
    if (std::optional<QString> problem = sheet_or_folder_refusal(in, axis)) return problem;
    // The job is rehearsed as it will run, every question answered Yes; nothing is drawn, so the
    // engine never holds a document.
    pdf_engine idle;
    album_writer_callbacks answering_yes;
    answering_yes.question = [](const QString&) { return true; };
    album_writer::state rehearsal(in, idle, answering_yes, axis.orientation(), axis.policy());
    try {
        rehearsal.check_before_asking();
    } catch (const job_stop& stop) {
        return stop.message;
    }
    return std::nullopt;
}

void album_writer::state::write_group(qsizetype g) {
    const QString name = group_name(g);
    const group_layout layout = lay_out_group(g);
    const QStringList& faces = layout.faces;
    if (policy.sheet_number_per_group) deco.r_page = 0;
    if (faces.isEmpty()) return;  // no sheet: nothing named, nothing written
    if (policy.asks_variables_per_group && records_pages) ask_variables();

    std::vector<image_request> requests;
    const std::vector<face_plan> plan = plan_group_faces(layout, requests);
    if (cancelled()) return;
    const std::vector<std::optional<QString>> no_names;
    const std::vector<std::optional<QString>>& file_names =
        s.m_combine_jpegs ? no_names : face_names[static_cast<std::size_t>(g)];
    // A decoded 24-megapixel picture with its copy is about 200 MB.
    image_prefetch pictures(requests, picture_options(), image_prefetch::workers_for(requests.size(), 200LL << 20));

    deco.pdf_pages_count = static_cast<int>(result.pdf_pages.size());
    deco.ipage_count = static_cast<int>(faces.size());
    const qsizetype written_before = completed.paths().size();
    apply_document_settings();
    QString group_path;
    if (s.m_combine_jpegs) {
        group_path = output_path(group_file_name(in.zaduv, name, separated(), s.m_select_pages_actual));
        begin_document(group_path);
    }
    pv = 0;
    if (callbacks.progress) callbacks.progress(pv);
    for (int ip = 0; ip < static_cast<int>(plan.size()); ++ip) {
        if (cancelled()) break;
        const face_plan& face = plan[static_cast<std::size_t>(ip)];
        QString face_path = group_path;
        if (!s.m_combine_jpegs) {
            const std::size_t named = static_cast<std::size_t>(ip);
            if (named >= file_names.size() || !file_names[named]) {
                // Nothing on it to print (or not named: a cancel came while the faces were named).
                for (const cell_plan& cell : face.cells)
                    if (cell.has_image) pictures.take(cell.request);
                continue;
            }
            face_path = output_path(*file_names[named]);
            begin_document(face_path);
        }
        write_face(ip, face, pictures, face_path);
    }
    if (s.m_combine_jpegs && !cancelled()) end_document(group_path);
    if (separated() && completed.paths().size() > written_before) ++result.out_files;
}

// The group's sheet faces in output order. Laid out one page per sheet, a group saved by
// substrate or lamination takes its own pages only, in the order of its page list.
QStringList album_writer::state::group_faces(qsizetype g, const album_sheet_geometry& geometry, bool double_sided) {
    const std::optional<QStringList>& planned = planned_pages[static_cast<std::size_t>(g)];
    records_pages = planned && !geometry.one_page_per_sheet;
    if (!records_pages)
        return separated() ? group_page_list(comma_form(in.psel[g]), in.pages.total_pages) : one_page_per_sheet_faces(s.m_parts);
    if (const std::optional<QString> problem = empty_grid_problem(s)) throw job_stop{*problem};
    QStringList pages = *planned;
    sheet_order_options o;
    o.rows = whole_value(s.m_rows);
    o.columns = whole_value(s.m_columns);
    o.double_sided = double_sided;
    o.repeat_pages = s.m_repeat_pages;
    o.repeat_each_page = policy.repeat_each_page;
    o.combine = s.m_combine_jpegs;
    o.cut_stack = s.m_cut_stack;
    const QStringList faces = sheet_page_order(pages, o);
    result.pdf_pages = pages;
    return faces;
}

// Per-face output names a face after the first picture on it. A face without a picture is
// written only as a side of a two-sided sheet whose other side holds one; both sides of such a
// sheet are then named after its picture side and marked front and back; a face with no picture
// on either side has nothing to print.
std::optional<QString> album_writer::state::face_output_name(int ip, const std::vector<face_plan>& plan,
                                                             bool double_sided) const {
    std::optional<QString> own = named_after_picture(plan[static_cast<std::size_t>(ip)]);
    const std::size_t other = static_cast<std::size_t>(ip ^ 1);
    if (!double_sided || other >= plan.size()) return own;
    const std::optional<QString> other_name = named_after_picture(plan[other]);
    if (own.has_value() == other_name.has_value()) return own;
    return sheet_side_file_name(own ? *own : *other_name, ip % 2 == 0);
}

std::optional<QString> album_writer::state::named_after_picture(const face_plan& face) const {
    for (const cell_plan& cell : face.cells)
        if (cell.has_image)
            return face_file_name(in.files[cell.img_no], s.m_parts.value(cell.img_no, 1), in.pages.pgs.value(cell.page_no, 1));
    return std::nullopt;
}

// The texts that still hold user variables are asked for again, before the group's files.
void album_writer::state::ask_variables() {
    if (!callbacks.variables) return;
    if (!fill_description_variables(s.m_desc, s.m_dp_textf, s.m_dp_textb, callbacks.variables))
        throw job_stop{QStringLiteral("Process aborted.")};
    decoration_job.m_desc = s.m_desc;
    decoration_job.m_dp_textf = s.m_dp_textf;
    decoration_job.m_dp_textb = s.m_dp_textb;
    decorations.reset();  // made again with the filled texts at the next face
}

void album_writer::state::write_face(int ip, const face_plan& face, image_prefetch& pictures, const QString& face_path) {
    const album_sheet_geometry& g = face.geometry;
    deco.ps_w = g.ps_w;
    deco.ps_h = g.ps_h;
    deco.bm = g.bm;
    deco.dm = g.dm;
    deco.tdm = g.tdm;
    deco.ip = ip;
    const sheet_size sheet{face.sizes.sh_wd, face.sizes.sh_ht};
    if (!decorations || decorations->sheet() != sheet) decorations.emplace(engine, decoration_job, sheet);

    const double w = P(val(face.sizes.sh_wd));
    const double h = P(val(face.sizes.sh_ht));
    if (!engine.append() || !engine.set_page_width(w) || !engine.set_page_height(h))
        throw engine_stop(QStringLiteral("Unable to add a sheet to ") + face_path);
    const std::optional<int> intent = rendering_intent(s.m_render);
    if (intent) {
        pdf_ext_gstate gs;
        if (*intent >= 0) gs.rendering_intent = *intent;
        engine.save_graphic_state();
        engine.set_ext_gstate(engine.create_ext_gstate(gs));
    }
    if (face.first_page > 0) paint_background(ip, w, h);
    for (const cell_plan& cell : face.cells) {
        if (cancelled()) break;
        if (callbacks.progress) callbacks.progress(++pv);
        if (cell.page_no > 0) draw_cell(cell, face, pictures);
        if (cell.in_album && records_pages) document_pages << QString::number(cell.page_no);
    }
    const bool intent_open = intent.has_value();
    if (intent_open && (!policy.intent_to_page_end || cancelled())) engine.restore_graphic_state();
    if (cancelled()) return;
    finish_face(ip, face);
    if (intent_open && policy.intent_to_page_end) engine.restore_graphic_state();
    if (!s.m_combine_jpegs) end_document(face_path);
}

// The sheet's picture or colour, from the page-information row of the face's position.
void album_writer::state::paint_background(int ip, double w, double h) {
    const QString t = s.m_v5.value(ip);
    if (t.isEmpty()) return;
    if (names_jpeg_picture(t)) return place_picture(s.m_v8.value(ip), QRectF(0, 0, w, h));
    const std::optional<QString> colour = sheet_colour_value(t, in.colour_names, in.colour_values);
    if (!colour) return;  // a colour name the list does not hold paints nothing
    with_cmyk([&] {
        engine.set_fill_color(Module1::cmyk_components(*colour));
        engine.rectangle(0, 0, w, h, 3);
    });
}

// A sheet or page picture named in the page information, stretched over `box`: turned upright
// as the camera shows it and held to the job's resolution, as the album's own pictures are.
void album_writer::state::place_picture(const QString& file, const QRectF& box) {
    if (!insert_picture(sheet_picture(file, box.size()), box))
        throw engine_stop(QStringLiteral("Unable to read ") + file);
}

const prepared_image& album_writer::state::sheet_picture(const QString& file, QSizeF placed_pt) {
    for (const made_sheet_picture& made : sheet_pictures)
        if (made.file == file && made.placed_pt == placed_pt) return made.picture;
    image_request request;
    request.file = file;
    request.placed_pt = placed_pt;
    prepared_image picture = std::move(prepare_images({request}, picture_options()).front());
    if (!picture.problem.isEmpty()) throw job_stop{picture.problem};
    // A few kept: a sheet picture and a fill picture, each perhaps one for left and one for right pages.
    constexpr std::size_t kept = 4;
    if (sheet_pictures.size() == kept) sheet_pictures.pop_front();
    return sheet_pictures.emplace_back(made_sheet_picture{file, placed_pt, std::move(picture)}).picture;
}

image_preparation_options album_writer::state::picture_options() const {
    image_preparation_options options;
    options.orientation = &orientation;
    options.unit = in.unit;
    options.extend_image = s.m_extend_image;
    options.quality = static_cast<int>(s.m_max_quality);
    options.max_res = static_cast<int>(s.m_max_res);
    return options;
}

bool album_writer::state::insert_picture(const prepared_image& picture, const QRectF& r) {
    if (picture.flate) return engine.insert_flate_image(r.x(), r.y(), r.width(), r.height(), *picture.flate);
    if (picture.file.isEmpty())
        return engine.insert_image_from_buffer(r.x(), r.y(), r.width(), r.height(), picture.bytes, 1);
    return engine.insert_image_file(std::filesystem::path(picture.file.toStdString()), r.x(), r.y(), r.width(),
                                    r.height());
}

// What failed, with the engine's reason below it.
job_stop album_writer::state::engine_stop(const QString& what) const {
    return {what + '\n' + QString::fromStdString(engine.last_error())};
}

// A picture read whole and still there fails to go into the document only where the document
// cannot be stored (a full disk): the output is named, not the picture.
job_stop album_writer::state::placing_stop(const QString& picture) const {
    if (QFileInfo(picture).isReadable()) return engine_stop(QStringLiteral("Unable to write ") + result.pdf_out);
    return engine_stop(QStringLiteral("Unable to place ") + picture);
}

void album_writer::state::with_cmyk(const std::function<void()>& draw) {
    const int ocs = engine.get_color_space();
    engine.set_color_space(1);
    draw();
    engine.set_color_space(ocs);
}

void album_writer::state::draw_cell(const cell_plan& cell, const face_plan& face, image_prefetch& pictures) {
    deco.c_page = s.m_trans ? cell.page_no - 1 : cell.page_no;
    engine.save_graphic_state();
    engine.translate_coords(cell.x, cell.y);
    if (cell.turned) Module1::page_rotate(engine, 180, P(face.geometry.ps_w), P(face.geometry.ps_h));
    if (cell.has_image) {
        prepared_image picture = pictures.take(cell.request);
        if (!picture.problem.isEmpty()) throw job_stop{picture.problem};
        deco.c_file = QFileInfo(in.files[cell.img_no]).fileName();
        deco.r_page = deco.ip + 1;
        // An image larger than its page is cut at the page's bounds, its fill strips with it.
        const bool clipped = reaches_past_bounds(cell.layout);
        if (clipped) {
            const QRectF& b = cell.layout.bounds;
            engine.save_graphic_state();
            engine.clip_rectangle(b.x(), b.y(), b.width(), b.height());
        }
        fill_page(cell);
        if (!insert_picture(picture, cell.layout.image)) throw placing_stop(in.files[cell.img_no]);
        if (clipped) engine.restore_graphic_state();
    }
    if (cell.in_album) decorate_page(cell);
    engine.restore_graphic_state();
}

void album_writer::state::fill_page(const cell_plan& cell) {
    if (cell.fill.isEmpty() || is_marker(cell.fill, "None")) return;
    if (names_jpeg_picture(cell.fill)) return place_picture(s.m_v7.value(cell.page_no - 1), cell.layout.page);
    with_cmyk([&] {
        engine.set_fill_color(Module1::cmyk_components(cell.fill));
        for (const QRectF& strip : cell.layout.strips) engine.rectangle(strip.x(), strip.y(), strip.width(), strip.height(), 3);
    });
}

void album_writer::state::decorate_page(const cell_plan& cell) {
    const QString side = cell.side_o ? QStringLiteral("o") : QStringLiteral("e");
    const bool has_content = cell.has_image || !s.m_empty;
    if (has_content) {
        with_cmyk([&] {
            decorations->write_desc(0, 0, side, deco);
            const QString marker = s.m_default.value(cell.img_no);
            if (is_marker(marker, "Defaultf") || is_marker(marker, "Defaultb"))
                decorations->write_default(0, 0, side, marker.right(1).toLower(), deco);
        });
    }
    if (s.m_cut_marks && has_content) {
        with_cmyk([&] {
            const double tick = val(Module1::mm(2));
            if (policy.vertical_crop_marks) {
                // No colour of their own: the marks take the stroke colour of the cell.
                decorations->draw_crop_marks_ver(0, 0, side, tick, deco);
                return;
            }
            engine.set_stroke_color({0, 1, 1, 0});
            decorations->draw_crop_marks(0, 0, side, tick, deco);
        });
    }
    if (policy.draws_border && s.m_border_stroke > 0) {
        with_cmyk([&] {
            engine.set_stroke_color(Module1::cmyk_components(s.m_border_color));
            decorations->draw_border(0, 0, side, deco);
        });
    }
}

void album_writer::state::finish_face(int ip, const face_plan& face) {
    const auto sheet_description = [&] { decorations->write_desc(0, 0, QStringLiteral("s"), deco); };
    if (policy.sheet_description_in_cmyk) with_cmyk(sheet_description);
    else sheet_description();
    const QString marked = QLatin1Char(',') + QString::number(deco.c_page) + QLatin1Char(',');
    if (in.opa_mark > 0 && s_pages.contains(marked)) with_cmyk([&] { decorations->draw_reg_marks(); });
    if (!s.m_sheet_outline) return;
    const std::vector<QLineF> lines = sheet_outline(grid_of(face, in.unit), s.m_duplex && ip % 2 == 1);
    for (const QLineF& line : lines) {
        engine.move_to(line.x1(), line.y1());
        engine.line_to(line.x2(), line.y2());
    }
    if (!lines.empty()) engine.stroke_path();
}

void album_writer::state::end_job() {
    if (face_writes && !cancelled()) face_writes->finish();
    // Another job merging its faces into the folder's record is waited for: a cancel pressed
    // meanwhile is still seen.
    if (face_folder) face_folder->wait_for_record(callbacks.cancelled, callbacks.status);
    if (cancelled()) {
        if (document_open) {
            // Dropped unwritten: a file of that name from before stays as it was.
            engine.free_pdf();
            document_open = false;
        } else if (!face_folder && !completed.last().isEmpty()) {
            completed.remove_last();
        }
        fail(QStringLiteral("Process aborted."));
        return;
    }
    if (face_folder) {
        if (const std::optional<QString> problem = face_folder->put_in_place()) throw job_stop{*problem};
        result.face_record_problem = face_folder->record_note();
    }
    if (!in.print_folder.isEmpty() && !completed.last().isEmpty())
        result.print_copy_problem = completed.copy_last_to(in.print_folder);
    result.status = status_end;
}

// The files completed, and the memory with the pages of those still on disk.
void album_writer::state::record_completed_files() {
    result.files_written = completed.paths();
    result.printed_pages = completed.printed_pages(in.printed_pages);
}

void album_writer::state::fail(const QString& message) {
    // Nothing read after the job.
    faces_to_write.identities.waitForFinished();
    faces_to_write.record.waitForFinished();
    if (document_open) {
        engine.free_pdf();
        document_open = false;
    }
    result.message = message;
    result.status = status_error;
    if (!face_folder) return;
    face_writes.reset();
    // Per-face output leaves the folder as it was: none of the faces written aside is moved in.
    if (const QString kept = face_folder->kept_message(); !kept.isEmpty()) result.message += '\n' + kept;
    face_folder.reset();
    completed = {};
}

album_writer::album_writer(const album_job_settings& settings, pdf_engine& engine, album_writer_callbacks callbacks)
    : settings_(settings), engine_(engine), callbacks_(std::move(callbacks)) {}

album_writer::~album_writer() = default;

album_writer_result album_writer::run() {
    const job_axis axis(settings_.snapshot.m_hor_ver);
    state st(settings_, engine_, callbacks_, axis.orientation(), axis.policy());
    try {
        st.run();
    } catch (const job_stop& stop) {
        st.fail(stop.message);
    } catch (const std::exception& e) {
        st.fail(QStringLiteral("The album job stopped: ") + QString::fromStdString(e.what()));
    }
    st.record_completed_files();
    return st.result;
}
