#pragma once
// Files dropped on a control of the album window: the control takes any drag of local files and
// hands their paths, in the order of the drag, to its handler, which picks what it can use.
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QObject>
#include <functional>

#include "widgets/dropped_files.h"

class file_drop_filter : public QObject {
public:
    // Installed on the widget that receives the drop events and owned by it.
    static void watch(QWidget* target, std::function<void(const QStringList&)> on_drop) {
        target->setAcceptDrops(true);
        target->installEventFilter(new file_drop_filter(target, std::move(on_drop)));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            drop->acceptProposedAction();
            on_drop_(dropped_local_files(drop->mimeData()));
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    file_drop_filter(QObject* parent, std::function<void(const QStringList&)> on_drop)
        : QObject(parent), on_drop_(std::move(on_drop)) {}

    std::function<void(const QStringList&)> on_drop_;
};
