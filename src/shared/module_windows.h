#pragma once
// What every module window shares with the launcher, without depending on it.
//
// Registry names: "image_pdf", "single_copy", "combine", "pdf_jpeg", "pdf_info" and "jpeg_jpeg",
// the class names of the six module windows; each window carries its name as its objectName.
//
// Opening a module: a module library registers the opener of its window once at start-up,
//     register_module_window("pdf_info", [] { return pdf_info::pdf_info(); });
// and the launcher then uses it in place of its placeholder window. An opener returns the
// module's single instance: the open window, or else a new one with its controls built and its
// opening run. The launcher puts the name in Module1::openwindows before it calls the opener,
// shows the window application-modal with Qt::WA_DeleteOnClose set and waits until the window
// is destroyed, so every opening starts afresh. Quitting closes an open module through the same
// opener. The window's closing must call remove_open_window with its own name.
//
// The logo: VintrelZADUVSmall() is the small product mark that the launcher and the module
// windows show on their Canvas1.
#include <QPixmap>
#include <QString>
#include <functional>

class QWidget;

using module_opener = std::function<QWidget*()>;

// An empty opener removes the registration, so the launcher's placeholder is used again.
void register_module_window(const QString& name, module_opener opener);

// The opener registered under the name (compared without regard to case), or an empty one.
module_opener registered_module_window(const QString& name);

// Removes the first entry of Module1::openwindows equal to name (without regard to case);
// the other entries keep their order. Nothing happens when the name is not there.
void remove_open_window(const QString& name);

// Loaded on the first call and kept; a null pixmap when the resource cannot be read, and the
// next call tries again.
QPixmap VintrelZADUVSmall();
