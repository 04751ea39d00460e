#pragma once
// What the sheet writer asks of the sheet decorations: the calls it makes at the end of every
// cell that holds a page and at the end of every face, with the working state they read.
#include <QString>
#include <memory>

class pdf_engine;
struct album_job_settings;

// The writer's working state for the cell or face being decorated; lengths in the user's unit.
struct album_decoration_state {
    double ps_w = 0, ps_h = 0, bm = 0, dm = 0, tdm = 0;
    QString sh_wd, sh_ht;     // the face's sheet size texts
    int c_page = 0;           // the album page shown
    int r_page = 0;           // the face from 1 of the last image cell
    int pdf_pages_count = 0;  // entries of the group's page list, fillers included
    int ip = 0;               // the face, from 0
    int ipage_count = 0;      // faces of the output group
    QString c_file;           // the last image's file name with its extension
    int parts = 1;            // parts of the last image
    QString zaduv, order, customer;
};

class album_decorations {
public:
    virtual ~album_decorations() = default;
    virtual void write_desc(double x, double y, const QString& side, const album_decoration_state& state) = 0;
    virtual void write_default(double x, double y, const QString& side, const QString& kind,
                               const album_decoration_state& state) = 0;
    virtual void draw_crop_marks(double x, double y, const QString& side, double tick_pt,
                                 const album_decoration_state& state) = 0;
    // The vertical album's crop marks: binding margin along the top (side "o") or the bottom.
    virtual void draw_crop_marks_ver(double x, double y, const QString& side, double tick_pt,
                                     const album_decoration_state& state) = 0;
    virtual void draw_border(double x, double y, const QString& side, const album_decoration_state& state) = 0;
    virtual void draw_reg_marks(const album_decoration_state& state) = 0;
};

// The decorations of a job, drawing on `engine`.
std::unique_ptr<album_decorations> make_album_decorations(pdf_engine& engine, const album_job_settings& settings);
