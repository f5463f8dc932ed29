#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace client {

class ExportController;
class ExportSectionHeader;

// "科研项目": the project and group dropdowns of the export page, refreshed from the controller
// by refresh(). Each section shows a loading card while its list loads, "暂无可用项目" or
// "该项目暂无小组" for an empty list; a project list that failed to load shows the failure with
// "重试" (projectsRetryRequested) instead of the empty card, and the group section only
// "请先选择科研项目" without a project. The group list starts with "所有小组" (no group); with all
// groups chosen the dropdown shows its hint. Entries show their descriptions under their names.
// Both dropdowns stay usable while an export runs. UI thread.
class ProjectGroupSelector : public QWidget {
    Q_OBJECT
public:
    explicit ProjectGroupSelector(QWidget* parent = nullptr);
    void refresh(const ExportController& controller);
    QComboBox* projectBox() const { return _projects; }
    QComboBox* groupBox() const { return _groups; }
    QLabel* subtitle() const { return _current; }
    // The card shown instead of a dropdown (loading, empty or no project), or null.
    QLabel* projectCard() const { return _projectCard; }
    QLabel* groupCard() const { return _groupCard; }
    // Shown beside the failure card of the project list.
    QPushButton* projectRetry() const { return _projectRetry; }

Q_SIGNALS:
    void projectChosen(int index);  // into the controller's projects
    void groupChosen(int index);    // -1: all groups
    void projectsRetryRequested();

private:
    QLabel* _current;
    QLabel* _projectCard;
    QPushButton* _projectRetry;
    QComboBox* _projects;
    QWidget* _groupHeader = nullptr;
    QLabel* _groupCard;
    QComboBox* _groups;
    bool _refreshing = false;
};

}  // namespace client
