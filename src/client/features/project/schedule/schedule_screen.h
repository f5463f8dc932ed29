#pragma once

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

#include "framework/core/event/event_bus.h"
#include "framework/models/lobby/nav_category.h"
#include "framework/models/page_result.h"
#include "framework/models/user/user_project.h"
#include "framework/platform/latest_only.h"
#include "framework/platform/text_editing_controller.h"
#include "models/item/simple_config.h"
#include "models/research/research_group.h"
#include "research/models/task_schedule.h"

class QComboBox;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace framework {
class SharedPreferenceHelper;
}
namespace models {
class SubjectApi;
}
namespace widgets {
class EmaApi;
}

namespace client {

class GroupNodeConfigWidget;
class ItemApi;
class PlanRuleCache;
class ProjectApi;
class ProjectStore;
class PushPlanActions;
class ResearchApi;

struct ScheduleServices {
    std::shared_ptr<ResearchApi> research;
    std::shared_ptr<ProjectStore> projects;
    std::shared_ptr<ItemApi> items;
    std::shared_ptr<ProjectApi> projectApi;
    std::shared_ptr<widgets::EmaApi> ema;
    std::shared_ptr<models::SubjectApi> subjects;
    std::shared_ptr<framework::SharedPreferenceHelper> prefs;
};

// "任务计划与自动下发系统": the researcher picks a project and a group (remembered as the
// defaults once a page of plans loaded), configures the plan of each navigation category of the
// group ("配置", the editor replacing the page) or issues an entry to the whole group, and pages
// through the group's push plans ("执行", twelve a page). Answers older than the newest request
// of the same list are dropped. On "relogin" the lists are emptied before they load again.
// UI thread.
class ScheduleScreen : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleScreen(ScheduleServices services, QWidget* parent = nullptr);
    ~ScheduleScreen() override;

    int tabIndex() const { return _tabIndex; }
    qint64 projectId() const { return _projectId; }
    qint64 groupId() const { return _groupId; }
    const QList<framework::NavCategory>& categories() const { return _categories; }
    const std::optional<framework::PageResult<research::TaskSchedule>>& planPage() const {
        return _planPage;
    }
    const QList<models::SimpleConfig>& configList() const { return _configList; }
    QComboBox* projectDropdown() const { return _projectBox; }
    QComboBox* groupDropdown() const { return _groupBox; }
    QTabBar* tabBar() const { return _tabs; }
    // Null while not editing.
    GroupNodeConfigWidget* editor() const { return _editor; }
    PushPlanActions* actions() const { return _actions; }

Q_SIGNALS:
    // The body was rebuilt (tests wait for it).
    void rebuilt();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void initData();
    // Reloads the store's projects and groups, then initScreen.
    void refreshProjectGroups();
    void initScreen();
    void applyInitScreen(qint64 defProj, qint64 defGroup);
    void changeProject(qint64 projectId);
    void changeGroup(qint64 groupId);
    void changeTab(int index);
    // Loads the categories of `navId`; a failure keeps them or empties them.
    void loadCategories(qint64 navId, bool keepOnFailure, QString failureLine,
                        std::function<void()> then);
    void refreshSchedulePage(qint64 page);
    void onRelogin();
    void rebuildItems(bool cutGroupNames);
    void rebuild();
    QWidget* buildNavCategory();
    QWidget* buildPage();
    void openBatchIssue(const framework::NavContentNodeData& entry);
    void toggleEditor(const framework::NavCategory& category);
    void closeNodeConfig();

    ScheduleServices _s;
    QList<models::SimpleConfig> _configList;
    qint64 _projectId = -1;
    std::optional<framework::UserProject> _selectedProject;
    QList<models::ResearchGroup> _groups;
    qint64 _groupId = -1;
    std::optional<models::ResearchGroup> _selectedGroup;
    std::optional<framework::PageResult<research::TaskSchedule>> _planPage;
    int _tabIndex = 0;
    qint64 _navType = 11;
    QList<framework::NavCategory> _categories;
    std::optional<framework::NavCategory> _categoryUnderEdit;
    bool _editing = false;
    bool _issuing = false;
    framework::TextEditingController _aliveTimeController;
    qint64 _smsChoice = 0;
    framework::LatestOnly _categoriesLoad;
    framework::LatestOnly _plansLoad;
    framework::LatestOnly _screenLoad;
    framework::EventBus::Handle _relogin = 0;
    bool _shownOnce = false;
    bool _updatingItems = false;
    std::unique_ptr<PlanRuleCache> _rules;
    PushPlanActions* _actions = nullptr;
    QWidget* _main = nullptr;
    QComboBox* _projectBox = nullptr;
    QComboBox* _groupBox = nullptr;
    QTabBar* _tabs = nullptr;
    QStackedWidget* _stack = nullptr;
    GroupNodeConfigWidget* _editor = nullptr;
};

}  // namespace client
