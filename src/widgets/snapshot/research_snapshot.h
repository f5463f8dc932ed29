#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "widgets/snapshot/task_research_screen.h"

class QStackedWidget;

namespace widgets {

class AppNavigationBar;
class DeviceHealthPageFactory;

// What one research subject sees in the subject's app: the home tab (tasks and navigation) and
// the device-health tab, with the curved bottom bar lying over the page's bottom edge. The device
// page comes from `devices`, "暂无数据" when it is null; a tab index past the two shows an empty
// body. UI thread only.
class ResearchSnapshot : public QWidget {
    Q_OBJECT

public:
    struct Services {
        TaskResearchScreen::Services tasks;
        std::shared_ptr<DeviceHealthPageFactory> devices;  // optional
    };

    ResearchSnapshot(Services services, qint64 userId, qint64 groupId, QString title,
                     QWidget* parent = nullptr);

    int selectedIndex() const { return _selected; }
    void selectTab(int index);
    QWidget* currentPage() const;
    TaskResearchScreen* taskSnapshotScreen() const { return _tasks; }
    QWidget* userDeviceScreen() const { return _devices; }
    AppNavigationBar* navigationBar() const { return _bar; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int _selected = 0;
    QStackedWidget* _pages;
    TaskResearchScreen* _tasks;
    QWidget* _devices;
    QWidget* _none;
    AppNavigationBar* _bar;
};

}  // namespace widgets
