#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

namespace client {

class ExportController;

// "科研项目": the project and group dropdowns of the export page, refreshed from the
// controller by refresh(). The group list starts with "所有小组" (no group). UI thread.
class ProjectGroupSelector : public QWidget {
    Q_OBJECT
public:
    explicit ProjectGroupSelector(QWidget* parent = nullptr);
    void refresh(const ExportController& controller);
    QComboBox* projectBox() const { return _projects; }
    QComboBox* groupBox() const { return _groups; }

Q_SIGNALS:
    void projectChosen(int index);  // into the controller's projects
    void groupChosen(int index);    // -1: all groups

private:
    QLabel* _current;
    QLabel* _groupHeading;
    QComboBox* _projects;
    QComboBox* _groups;
    bool _refreshing = false;
};

}  // namespace client
