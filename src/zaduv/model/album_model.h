#pragma once
// The album window's data, apart from its controls: the page model, the job settings snapshot,
// the hand-over between a running job and the window's timer, and the working values the
// intake, the list editing and the settings keep between events. Plain data without widgets,
// so that the sheet writers can be driven without a display.
#include <QString>
#include <QStringList>
#include <QVector>
#include <atomic>

// For album page n (from 1) the image-list row it shows, the part of that image and its side
// ("o" or "e"); element 0 stands for no page (-1, -1, "") once the numbering has run.
struct album_page_model {
    QVector<qint64> pgi;
    QVector<qint64> pgs;
    QStringList pgo;
    qint64 total_pages = 0;
};

// What an album page shows, so that its PAGE INFO values can follow it through list edits: the
// identity of its image-list row (which a row keeps when it moves and a new row never shares)
// and the part of that row, from 1; the transparent first sheet is a page of its own.
struct album_page_key {
    qint64 row_id = 0;
    qint64 part = 0;
    bool transparent_sheet = false;
    friend bool operator==(const album_page_key&, const album_page_key&) = default;
};

// The copy of every job setting and list column that the job start takes; lengths are in the
// user's unit.
struct album_job_snapshot {
    // GENERATE PDF
    QString m_sh_wd, m_sh_ht, m_alb_wd, m_alb_ht;
    bool m_auto_rotate = false;
    double m_bind_margin = 0, m_extend_image = 0;
    bool m_duplex = false, m_one_side = false, m_running = false, m_combine_jpegs = false;
    QString m_hor_ver;
    bool m_save_split = false, m_split_jpeg = false, m_trans = false, m_top_down = false;
    bool m_cut_marks = false, m_centre_mark = false, m_empty = false, m_even_start = false;
    QString m_select_pages_actual, m_select_pages;
    bool m_check_size = false;  // "Check Sizes": the user is told of every picture out of proportion
    // SETTINGS
    qint64 m_max_quality = 0, m_max_res = 0;
    bool m_repeat_pages = false, m_auto_fit = false;
    qint64 m_fit_page = 0;
    QString m_rows, m_columns;
    double m_gutter_x = 0, m_gutter_y = 0;
    QString m_left_margin, m_top_margin;
    bool m_cut_stack = false, m_centre_page = false, m_sheet_outline = false, m_head = false;
    bool m_centre_image = false;
    QString m_row_col, m_render;
    QString m_desc;
    double m_desc_margin = 0;
    QString m_desc_loc, m_font_name, m_font_type;
    double m_font_size = 0;
    QString m_border_color;
    double m_border_margin = 0, m_border_stroke = 0;
    bool m_shadow = false;
    // PAGE INFO
    bool m_separate_substrate = false, m_separate_lamination = false;
    // REGISTRATION MARKS
    qint64 m_opa_cnc = 0;
    double m_opa_dia = 0, m_s_margin = 0, m_t_margin = 0, m_w_margin = 0;
    QString m_left_right, m_top_bottom, m_ex_pages;
    // DEFAULTS
    QString m_co_name, m_dp_textf, m_dp_textb;
    double m_dp_sizef = 0, m_dp_sizeb = 0, m_bc_w = 0, m_bc_h = 0, m_bc_s = 0;
    // One entry per image-list row.
    QVector<double> m_width, m_height;
    QVector<qint64> m_res, m_parts;
    QStringList m_pages, m_default;
    // One entry per page-information row, one array per column.
    QStringList m_v0, m_v1, m_v2, m_v3, m_v4, m_v5, m_v6, m_v7, m_v8;
};

// Between a running job and the window's polling timer.
struct album_job_handover {
    QString job_status;  // empty before the first job, then "START", "END" or "ERROR"
    qint64 pv = 0;       // progress
    QString m_message;   // the job's question, or the reason of an error
    bool get_reply = false;
    QString reply;       // empty while unanswered, then "OK" or "NO"
    std::atomic<bool> cancel_job{false};  // set by the window, read by the running job
};

// Everything the album window keeps besides its controls; a new window starts from these values.
struct image_pdf_data {
    album_page_model pages;
    album_job_snapshot snapshot;
    album_job_handover handover;

    // Image list working values.
    qint64 crow = 0, ccol = 0;
    double cor_wd = 0, cor_ht = 0, cor_wd2 = 0, cor_ht2 = 0;
    // The page each PAGE INFO row was numbered for, and the identity the next new image-list row gets.
    QVector<album_page_key> page_keys;
    qint64 next_row_id = 1;
    QStringList opf;  // images of the last intake that were not in proportion

    // Output groups: substrate and lamination names as the defaults tab lists them, and the
    // album pages of each group of the running job.
    QStringList paper, lamination, psel;

    // Pages written by this window's jobs, and the running job's results.
    QStringList pdf_pages_saved, pdf_pages;
    qint64 out_files = 0;
    QString pdf_out;
    QString zaduv, order, customer;

    // Job inputs kept outside the snapshot; folders are native paths, empty for none.
    qint64 m_output = 0;
    QString m_output_folder_name, m_print_folder_name;
    QString default_folder;
    bool custom_layout = false;
    // The registration-mark style and sides: chosen in the window while a job may be drawing marks.
    std::atomic<qint64> opa_mark{0}, lr{0}, tb{0};
    QString last_folder;

    // Stored defaults.
    QString default_desc;
    qint64 default_quality = 0;
    QString bg_folder;

    // The fit-to-pages texts remembered when its field takes the focus.
    QString old_wd, old_ht, old_bm, old_ext;
    double img_scale = 0;
    bool scale_change = false;
};
