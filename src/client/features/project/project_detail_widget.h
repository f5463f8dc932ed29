#pragma once

#include <QList>
#include <QSet>
#include <QWidget>
#include <memory>
#include <optional>

#include "framework/core/event/event_bus.h"
#include "framework/models/lobby/nav_category.h"
#include "framework/models/user/user_info.h"
#include "framework/platform/latest_only.h"
#include "models/item/simple_config.h"
#include "models/research/research_group.h"
#include "research/models/research_member.h"
#include "research/models/research_project_detail.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace framework {
class AuthStore;
class VirtualMasonryGrid;
}  // namespace framework

namespace models {
class UserApi;
}

namespace client {

class GroupEditor;
class ItemApi;
class MemberAddingView;
class ProjectApi;
class ProjectStore;

// The group editor's values; set when the editor opens, kept after it closes.
struct GroupEditorValues {
    QString name;
    QString description;
    QString numPrefix;
    QString startText;
    QString endText;
    QStringList subjectTags;
    QStringList phases{QStringLiteral("0W")};
    qint64 showHealthy = 1;
    qint64 pushWithMsg = 0;
    bool autoNum = false;
};

// The page state the detail page and its add and edit views work on.
struct ProjectDetailState {
    std::optional<research::ResearchProjectDetail> detail;
    QString name;
    QString description;
    qint64 shownId = 0;
    std::optional<QList<models::ResearchGroup>> groups;
    std::optional<models::ResearchGroup> selectedGroup;
    qint64 subjectNavId = -1;
    qint64 researchNavId = -1;
    QList<framework::NavCategory> subjectCategories;
    QList<framework::NavCategory> researchCategories;
    int ratingTab = 0;
    int mainTab = 0;
    QList<research::ResearchMember> members;
    bool adding = false;   // the add view of the main tab is open
    bool editing = false;  // the group editor is open on the selected group
    QList<framework::UserInfo> candidateUsers;
    QList<models::SimpleConfig> subjectResources;
    QList<models::SimpleConfig> researchResources;
    GroupEditorValues editor;
    QString memberKeyword;
};

// "<name>（<id>）": the groups of one research project ("被试分组": the group list, the selected
// group with "启用" and its subject- and researcher-rated categories, "新增分组" and "编辑分组"
// for accounts with the group keys) and its members ("科研成员", "移除" after a confirmation,
// "新增成员" with the accounts that are not members yet). The first load selects the first
// group; after a status change the changed group stays selected, after a group save the first.
// Category answers for an earlier selection and detail or member answers older than the newest
// request are dropped. A write disables its control until it answers; a failure changes nothing. On
// "relogin" the page is emptied before it loads again. UI thread.
class ProjectDetailWidget : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<ProjectApi> api;
        std::shared_ptr<ItemApi> items;
        std::shared_ptr<models::UserApi> users;
        std::shared_ptr<ProjectStore> projects;
        std::shared_ptr<framework::AuthStore> auth;
    };

    ProjectDetailWidget(qint64 projectId, Services services, QWidget* parent = nullptr);
    ~ProjectDetailWidget() override;

    const ProjectDetailState& state() const { return _state; }
    QLabel* title() const { return _title; }
    QTabBar* mainTabs() const { return _tabs; }
    // Null while no group is selected.
    QCheckBox* statusBox() const { return _statusBox; }
    QList<QWidget*> groupCards() const;
    // The member cards near the viewport (all of a short list), in list order.
    QList<QWidget*> memberCards() const;
    // Null while absent: "新增分组" without the key or off the groups tab, "新增成员" off the
    // members tab, "编辑分组" without the key or a selected group.
    QPushButton* addGroupButton() const { return _addGroup; }
    QPushButton* addMemberButton() const { return _addMember; }
    QPushButton* editGroupButton() const { return _editGroup; }
    // Null while closed.
    GroupEditor* groupEditor() const { return _groupEditor; }
    MemberAddingView* memberAddingView() const { return _memberView; }

    // "新增分组", "编辑分组" and "新增成员".
    void openGroupEditor(bool editing);
    void openMemberAdding();

    void selectProjectGroup(const models::ResearchGroup& group);

Q_SIGNALS:
    // The body was rebuilt (tests wait for it).
    void rebuilt();

protected:
    void showEvent(QShowEvent* event) override;
    // While a sheet ("新增科研成员", "新增项目分组", "修改项目分组") is open, Esc closes it
    // instead of leaving the page.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refreshProjectDetail(bool selectFirst);
    void refreshProjectMembers();
    void loadResources(qint64 kind, QList<models::SimpleConfig> ProjectDetailState::*list);
    void closeAdding();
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
    QWidget* buildAdding();
    bool mayCreateGroups() const;
    bool mayEditGroups() const;

    qint64 _projectId;
    std::shared_ptr<ProjectApi> _api;
    std::shared_ptr<ItemApi> _items;
    std::shared_ptr<models::UserApi> _users;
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
    QPushButton* _addGroup;
    QPushButton* _addMember;
    QPushButton* _editGroup = nullptr;
    GroupEditor* _groupEditor = nullptr;
    MemberAddingView* _memberView = nullptr;
    // Bumped when the candidates change; the adding view makes its cards again only then.
    quint64 _candidateRevision = 0;
    quint64 _viewedCandidates = 0;
    QWidget* _appBar;
    QList<QWidget*> _groupCards;
    QWidget* _selectedGroupCard = nullptr;
    bool _refocusGroupList = false;  // the tap came while an entry had the focus
    framework::VirtualMasonryGrid* _memberGrid = nullptr;
    // Memberships whose removal is under way.
    QSet<qint64> _removing;
};

}  // namespace client
