#pragma once
// Makes the launcher open the "PDF INFO" and "PDF to JPEG" windows.
void register_pdftools_windows();
