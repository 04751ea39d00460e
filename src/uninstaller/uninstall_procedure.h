#pragma once
// What the uninstaller removes from the main program's settings folder. No widgets.
#include <QString>

// The per-user application-data folder's child named after the product, found the way the main
// program finds it ($XDG_DATA_HOME, else ~/.local/share); empty when the platform names no
// application-data folder.
QString settings_folder_path(const QString& product_name);

// Removes "defaults.txt", "crop.txt", "pref.txt", the entries directly inside "scripts" (a link
// itself, never its target; a sub-folder only when empty), "scripts", and then the settings
// folder, which goes only when nothing else is left in it. A removal that fails is passed over.
// Returns the message for the user: the product name and " Uninstalled.", or " installation
// files not found." when there is no settings folder (nothing is removed then).
QString uninstall_settings(const QString& settings_folder, const QString& product_name);
