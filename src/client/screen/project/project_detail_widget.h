#pragma once

#include <QList>
#include <QSet>
#include <QWidget>
#include <memory>
#include <optional>

#include "framework/core/event/event_bus.h"
#include "framework/models/lobby/nav_category.h"
#include "framework/platform/latest_only.h"
#include "research/models/research_group.h"
#include "research/models/research_member.h"
#include "research/models/research_project_detail.h"

class QCheckBox;
class QLabel;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace framework {
class AuthStore;
}

namespace client {

class ProjectApi;
class ProjectStore;

// The page state the detail page and its add and edit views work on.
struct ProjectDetailState {
    std::optional<research::ResearchProjectDetail> detail;
    QString name;
    QString description;
    qint64 shownId = 0;
    std::optional<QList<research::ResearchGroup>> groups;
    std::optional<research::ResearchGroup> selectedGroup;
    qint64 subjectNavId = -1;
    qint64 researchNavId = -1;
    QList<framework::NavCategory> subjectCategories;
    QList<framework::NavCategory> researchCategories;
    int ratingTab = 0;
    int mainTab = 0;
    QList<research::ResearchMember> members;
};

// "<name>（<id>）": the groups of one research project ("被试分组": the group list, the selected
// group with "启用" and its subject- and researcher-rated categories) and its members ("科研成员",
// "移除" after a confirmation). The first load selects the first group; after a status change
// the changed group stays selected. Category answers for an earlier selection and detail or
// member answers older than the newest request are dropped. A write disables its control until
// it answers; a failure changes nothing. On "relogin" the page is emptied before it loads
// again. UI thread.
class ProjectDetailWidget : public QWidget {
    Q_OBJECT
public:
    ProjectDetailWidget(qint64 projectId, std::shared_ptr<ProjectApi> api,
                        std::shared_ptr<ProjectStore> projects,
                        std::shared_ptr<framework::AuthStore> auth, QWidget* parent = nullptr);
    ~ProjectDetailWidget() override;

    const ProjectDetailState& state() const { return _state; }
    QLabel* title() const { return _title; }
    QTabBar* mainTabs() const { return _tabs; }
    // Null while no group is selected.
    QCheckBox* statusBox() const { return _statusBox; }
    QList<QWidget*> groupCards() const;
    QList<QWidget*> memberCards() const;

    void selectProjectGroup(const research::ResearchGroup& group);

Q_SIGNALS:
    // The body was rebuilt (tests wait for it).
    void rebuilt();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshProjectDetail(bool selectFirst);
    void refreshProjectMembers();
    // Another account: nothing of the previous one stays on screen while the lists reload.
    void onReLogin();
    // Applied only while `ticket` is still the newest selection's.
    void loadCategories(qint64 navId, bool subject, framework::LatestOnly::Ticket ticket);
    void toggleStatus();
    void removeMember(const research::ResearchMember& member);
    void rebuild();
    QWidget* buildTaskGroupList();
    QWidget* buildGroupPanel();
    QWidget* buildMembers();

    qint64 _projectId;
    std::shared_ptr<ProjectApi> _api;
    std::shared_ptr<ProjectStore> _projects;
    std::shared_ptr<framework::AuthStore> _auth;
    ProjectDetailState _state;
    bool _shownOnce = false;
    framework::EventBus::Handle _relogin{};
    framework::LatestOnly _detailLoad;
    framework::LatestOnly _memberLoad;
    framework::LatestOnly _selection;

    QLabel* _title;
    QTabBar* _tabs;
    QVBoxLayout* _body;
    QWidget* _content = nullptr;
    QCheckBox* _statusBox = nullptr;
    QList<QWidget*> _groupCards;
    QList<QWidget*> _memberCards;
    // Memberships whose removal is under way.
    QSet<qint64> _removing;
};

}  // namespace client
