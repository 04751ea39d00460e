#pragma once
// The program's one menu bar: an Edit menu whose commands act on the focused text field
// or text area, enabled only while that control can carry the command out.
#include <QMenuBar>

class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    // The single instance, built on first use. A window given it with setMenuBar owns it
    // from then on; the launcher keeps it for the whole run.
    static MenuBar1* instance();

private:
    MenuBar1();
    void Untitled0();
};
