#include "zaduv/album_decorations.h"

#include "zaduv/album_job_settings.h"

namespace {

// Stands in until the sheet decorations are joined in: the sheets come out undecorated.
class no_decorations final : public album_decorations {
public:
    void write_desc(double, double, const QString&, const album_decoration_state&) override {}
    void write_default(double, double, const QString&, const QString&, const album_decoration_state&) override {}
    void draw_crop_marks(double, double, const QString&, double, const album_decoration_state&) override {}
    void draw_border(double, double, const QString&, const album_decoration_state&) override {}
    void draw_reg_marks(const album_decoration_state&) override {}
};

}  // namespace

std::unique_ptr<album_decorations> make_album_decorations(pdf_engine&, const album_job_settings&) {
    return std::make_unique<no_decorations>();
}
