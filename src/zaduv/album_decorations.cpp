#include "zaduv/album_decorations.h"

#include "zaduv/sheet_decorations.h"

std::unique_ptr<album_decorations> make_album_decorations(pdf_engine& engine, const album_job_settings& settings) {
    return std::make_unique<sheet_decorations>(engine, settings);
}
