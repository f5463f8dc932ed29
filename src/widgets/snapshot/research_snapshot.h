#pragma once

#include <QString>
#include <QWidget>

class QStackedWidget;

namespace widgets {

class AppNavigationBar;
class TaskResearchScreen;

// What one research subject sees in the subject's app: the home tab (tasks and navigation) and
// the device-health tab, with the curved bottom bar lying over the page's bottom edge. The device
// page comes from the locator's DeviceHealthPageFactory, "暂无数据" without one; a tab index past
// the two shows an empty body. UI thread only.
class ResearchSnapshot : public QWidget {
    Q_OBJECT

public:
    ResearchSnapshot(qint64 userId, qint64 groupId, QString title, QWidget* parent = nullptr);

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
