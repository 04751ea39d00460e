#pragma once
// Makes the launcher's "JPEG to JPEG" button open the jpeg_jpeg window.
void register_jpeg_jpeg_window();
