#pragma once
// Registers the album window with the launcher.
void register_image_pdf_window();
