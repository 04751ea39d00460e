/*
 * Copies an album job into the flat settings that get_text and sheet_decorations work from.
 * Lengths are passed on in the job's unit, which goes with them because sheet_decorations converts
 * them to points itself.
 */
#include "zaduv/decorations/job_decoration_settings.h"

decoration_settings decoration_settings_for(const album_job_settings& in) {
    const album_job_snapshot& s = in.snapshot;
    decoration_settings d;
    d.unit = in.unit;
    d.m_desc = s.m_desc;
    d.m_desc_loc = s.m_desc_loc;
    d.m_hor_ver = s.m_hor_ver;
    d.m_font_name = s.m_font_name;
    d.m_font_type = s.m_font_type;
    d.m_font_size = s.m_font_size;
    d.default_font = in.default_font;
    d.m_co_name = s.m_co_name;
    // These three columns are looked up by page: page 1 reads row 0, or row 1 when m_trans is set.
    d.m_v2 = s.m_v2;
    d.m_v3 = s.m_v3;
    d.m_v6 = s.m_v6;
    d.m_trans = s.m_trans;
    d.m_running = s.m_running;
    d.m_select_pages_actual = s.m_select_pages_actual;
    d.total_pages = static_cast<int>(in.pages.total_pages);
    d.m_dp_textf = s.m_dp_textf;
    d.m_dp_textb = s.m_dp_textb;
    d.m_dp_sizef = s.m_dp_sizef;
    d.m_dp_sizeb = s.m_dp_sizeb;
    d.m_bc_w = s.m_bc_w;
    d.m_bc_h = s.m_bc_h;
    d.m_bc_s = s.m_bc_s;
    d.m_centre_mark = s.m_centre_mark;
    d.m_border_margin = s.m_border_margin;
    d.m_border_stroke = s.m_border_stroke;
    d.m_shadow = s.m_shadow;
    // Marks 1 to 4 choose a shape and other values draw none; lr and tb of 0 mark both sides, 1
    // left or top, 2 right or bottom.
    d.opa_mark = static_cast<int>(in.opa_mark);
    d.lr = static_cast<int>(in.lr);
    d.tb = static_cast<int>(in.tb);
    d.m_opa_dia = s.m_opa_dia;
    d.m_s_margin = s.m_s_margin;
    d.m_t_margin = s.m_t_margin;
    d.m_w_margin = s.m_w_margin;
    return d;
}
