#pragma once
// The window that stands for a module whose library has not registered its own window yet.
// It behaves as a module window does towards the launcher: one instance per module reached by
// its registry name, titled as the module's window, and its closing removes its name from
// Module1::openwindows.
#include <QString>
#include <QWidget>

class module_placeholder : public QWidget {
public:
    // The open placeholder of the module, or a new one; nullptr for a name that is no module.
    static module_placeholder* instance(const QString& name);

    // The title of the module's window ("IMAGE to PDF", "Combine PDF", ...); empty for no module.
    static QString module_title(const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit module_placeholder(const QString& name);
};
