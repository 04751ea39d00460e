// Images: the settings that shape them and their placement on the open page.
#include "pdf/engine_state.h"
#include "pdf/image_embed.h"

namespace {

image_store& images_of(output_document& document) {
    if (!document.image_state) document.image_state = std::make_shared<image_store>(*document.pdf);
    return *std::static_pointer_cast<image_store>(document.image_state);
}

image_options options_of(const image_settings& settings) {
    return {settings.save_new_image_format, settings.jpeg_quality, settings.resolution, settings.gstate_flags};
}

// The image fills the box (x, y, w, h) whatever its proportions; a negative w or h mirrors it.
// `make(store, options)` gives the image XObject.
template <class Make>
void place_image(pdf_engine::impl& d, double x, double y, double w, double h, Make&& make) {
    auto& document = d.require_document();
    d.require_page();
    auto image = make(images_of(document), options_of(d.images));
    const auto name = d.add_page_resource(resource_kind::xobject, image);
    d.end_pending_path();
    d.append_operators("q " + pdf_matrix{w, 0, 0, h, x, y}.operators() + " " + name + " Do Q");
}

}  // namespace

bool pdf_engine::set_save_new_image_format(bool on) {
    return d_->guarded(false, [&] {
        d_->images.save_new_image_format = on;
        return true;
    });
}

// Out-of-range qualities are clamped to 1..100 when an image is encoded.
bool pdf_engine::set_jpeg_quality(int q) {
    return d_->guarded(false, [&] {
        d_->images.jpeg_quality = q;
        return true;
    });
}

// 0 (or less) means no limit.
bool pdf_engine::set_resolution(int ppi) {
    return d_->guarded(false, [&] {
        d_->images.resolution = ppi;
        return true;
    });
}

// Flag 8 keeps each image's own colour space, which is what the store always does; flag 16
// leaves ICC profiles out. `reset` replaces the flags instead of adding to them.
bool pdf_engine::set_gstate_flags(std::uint32_t flags, bool reset) {
    return d_->guarded(false, [&] {
        d_->images.gstate_flags = reset ? flags : d_->images.gstate_flags | flags;
        return true;
    });
}

// No colour-key masks are made either way, and alpha is always flattened onto white.
bool pdf_engine::set_use_transparency(bool on) {
    return d_->guarded(false, [&] {
        d_->images.use_transparency = on;
        return true;
    });
}

bool pdf_engine::insert_image_from_buffer(double x, double y, double w, double h, const std::string& bytes, int index) {
    return d_->guarded(false, [&] {
        place_image(*d_, x, y, w, h, [&](image_store& store, const image_options& options) {
            return store.image_for(bytes, index, w, h, options);
        });
        return true;
    });
}

bool pdf_engine::insert_flate_image(double x, double y, double w, double h, const flate_image& image) {
    return d_->guarded(false, [&] {
        place_image(*d_, x, y, w, h, [&](image_store& store, const image_options& options) {
            return store.image_from_flate(image, options);
        });
        return true;
    });
}

bool pdf_engine::insert_image_file(const std::filesystem::path& file, double x, double y, double w, double h) {
    return d_->guarded(false, [&] {
        // A picture file that passes through is copied from the file when the document is written.
        place_image(*d_, x, y, w, h, [&](image_store& store, const image_options& options) {
            return store.image_from_file(std::filesystem::absolute(file), w, h, options);
        });
        return true;
    });
}
