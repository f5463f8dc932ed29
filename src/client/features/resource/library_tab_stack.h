#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <functional>

#include "client/features/resource/resource_unavailable.h"

namespace client {

// The body of a resource library tab: its busy view (a centred spinner), its grid, or one
// notice made for the moment; showing anything else drops the notice shown before. UI thread.
class LibraryTabStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit LibraryTabStack(QWidget* parent);

    // The tab's grid, made with this stack as its parent.
    void setGrid(QWidget* grid);
    void showBusy();
    void showGrid();
    // Takes `notice`, made with this stack as its parent, and shows it.
    void showNotice(ResourceUnavailable* notice);
    // The notices of a tab over the content library: no service to ask (`list` names what it
    // cannot read), and a failed query, whose "刷新" runs `retry`.
    void showServiceMissing(const QString& icon, const QString& title, const QString& list);
    void showQueryFailed(const QString& icon, const QString& title, std::function<void()> retry);
    // The notice shown; null while the busy view or the grid is.
    ResourceUnavailable* notice() const { return _notice; }

private:
    void dropNotice();

    QWidget* _grid = nullptr;
    QPointer<ResourceUnavailable> _notice;
};

}  // namespace client
