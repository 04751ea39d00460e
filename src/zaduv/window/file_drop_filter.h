#pragma once
// Files dropped on a control of the album window: the control takes a drag that carries files of
// its types and hands their paths, in the order of the drag, to its handler.
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QObject>
#include <functional>

#include "shared/file_types1.h"
#include "widgets/dropped_files.h"

class file_drop_filter : public QObject {
public:
    // Installed on the widget that receives the drop events and owned by it. types is a
    // FileTypes1 filter; empty takes every local file and leaves the choice to the handler.
    static void watch(QWidget* target, const QString& types, std::function<void(const QStringList&)> on_drop) {
        target->setAcceptDrops(true);
        target->installEventFilter(new file_drop_filter(target, types, std::move(on_drop)));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!accepted(drag->mimeData()).isEmpty()) drag->acceptProposedAction();
            else drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = accepted(drop->mimeData());
            if (paths.isEmpty()) return true;
            drop->acceptProposedAction();
            on_drop_(paths);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    file_drop_filter(QObject* parent, const QString& types, std::function<void(const QStringList&)> on_drop)
        : QObject(parent), types_(types), on_drop_(std::move(on_drop)) {}

    QStringList accepted(const QMimeData* data) const {
        QStringList paths = dropped_local_files(data);
        if (!types_.isEmpty())
            paths.removeIf([this](const QString& path) { return !FileTypes1::is_member(QFileInfo(path), types_); });
        return paths;
    }

    QString types_;
    std::function<void(const QStringList&)> on_drop_;
};
