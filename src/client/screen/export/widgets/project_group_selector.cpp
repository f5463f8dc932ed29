#include "client/screen/export/widgets/project_group_selector.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "client/screen/export/controllers/export_controller.h"

namespace client {

ProjectGroupSelector::ProjectGroupSelector(QWidget* parent)
    : QWidget(parent),
      _current(new QLabel(this)),
      _groupHeading(new QLabel(this)),
      _projects(new QComboBox(this)),
      _groups(new QComboBox(this)) {
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("科研项目"), this);
    heading->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px;"));
    layout->addWidget(heading);
    layout->addWidget(_current);
    layout->addWidget(new QLabel(QStringLiteral("选择项目"), this));
    layout->addWidget(_projects);
    layout->addWidget(_groupHeading);
    layout->addWidget(_groups);
    _projects->setPlaceholderText(QStringLiteral("请选择科研项目"));
    _groups->setPlaceholderText(QStringLiteral("选择小组（或保持默认\"所有小组\"）"));
    connect(_projects, &QComboBox::activated, this, [this](int index) {
        if (!_refreshing) Q_EMIT projectChosen(index);
    });
    connect(_groups, &QComboBox::activated, this, [this](int index) {
        if (!_refreshing) Q_EMIT groupChosen(index - 1);
    });
}

void ProjectGroupSelector::refresh(const ExportController& controller) {
    _refreshing = true;
    const QSignalBlocker projectBlock(_projects);
    const QSignalBlocker groupBlock(_groups);
    _current->setText(controller.selectedProject
                          ? QStringLiteral("当前: ") + controller.selectedProject->name
                          : QStringLiteral("请选择要导出的项目"));
    _projects->clear();
    if (controller.isLoadingProjects) {
        _projects->setPlaceholderText(QStringLiteral("加载中..."));
    } else if (controller.projects.isEmpty()) {
        _projects->setPlaceholderText(QStringLiteral("暂无可用项目"));
    } else {
        _projects->setPlaceholderText(QStringLiteral("请选择科研项目"));
    }
    int current = -1;
    for (int i = 0; i < controller.projects.size(); ++i) {
        _projects->addItem(controller.projects[i].name);
        if (controller.selectedProject &&
            controller.selectedProject->id == controller.projects[i].id) {
            current = i;
        }
    }
    _projects->setCurrentIndex(current);

    _groups->clear();
    _groups->setVisible(controller.selectedProject.has_value());
    if (!controller.selectedProject) {
        _groupHeading->setText(QStringLiteral("请先选择科研项目"));
    } else if (controller.isLoadingGroups) {
        _groupHeading->setText(QStringLiteral("选择小组 · 加载中..."));
    } else if (controller.groups.isEmpty()) {
        _groupHeading->setText(QStringLiteral("该项目暂无小组"));
        _groups->setVisible(false);
    } else {
        _groupHeading->setText(QStringLiteral("选择小组 %1 个小组").arg(controller.groups.size()));
        _groups->addItem(QStringLiteral("所有小组"));
        _groups->setItemData(
            0, QStringLiteral("包含 %1 个小组的全部被试").arg(controller.groups.size()),
            Qt::ToolTipRole);
        int group = 0;
        for (int i = 0; i < controller.groups.size(); ++i) {
            _groups->addItem(controller.groups[i].name);
            if (controller.selectedGroup &&
                controller.selectedGroup->id == controller.groups[i].id) {
                group = i + 1;
            }
        }
        _groups->setCurrentIndex(group);
    }
    _refreshing = false;
}

}  // namespace client
