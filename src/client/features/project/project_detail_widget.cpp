#include "client/features/project/project_detail_widget.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "client/data/item_api.h"
#include "client/data/project_api.h"
#include "client/data/stores/project_store.h"
#include "client/features/common/global.h"
#include "client/features/common/settled.h"
#include "client/features/project/group_editor.h"
#include "client/features/project/group_list_entry.h"
#include "client/features/project/member_adding_view.h"
#include "client/features/project/nav_category_picker.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/screen/background/background_glow.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"
#include "framework/widgets/screen_furniture.h"
#include "l10n/app_localizations.h"
#include "models/api/user_api.h"
#include "research/constants/research_phases.h"
#include "research/widgets/research_cards.h"

Q_LOGGING_CATEGORY(lcProjectDetail, "client.project.detail")

namespace client {

namespace {

// A guess until a card is measured: a name, a phone and the footer.
constexpr int kMemberCardEstimate = 120;

QPushButton* barAction(const QString& text, const QString& name) {
    auto* button =
        new QPushButton(framework::kitIcon(QStringLiteral("add"), QColor(0xFF438AFF), 18), text);
    button->setObjectName(name);
    button->setFlat(true);
    return button;
}

// The accounts the adding view offers: the answered ones that are not members, in answer order.
QList<framework::UserInfo> candidatesAmong(const QList<framework::UserInfo>& accounts,
                                           const QList<research::ResearchMember>& members) {
    QSet<qint64> memberIds;
    memberIds.reserve(members.size());
    for (const auto& m : members) memberIds.insert(m.userId);
    return MemberAddingView::candidatesOf(accounts, memberIds);
}

}  // namespace

ProjectDetailWidget::ProjectDetailWidget(qint64 projectId, Services services, QWidget* parent)
    : QWidget(parent),
      _projectId(projectId),
      _api(std::move(services.api)),
      _items(std::move(services.items)),
      _users(std::move(services.users)),
      _projects(std::move(services.projects)),
      _auth(std::move(services.auth)),
      _addGroup(barAction(QStringLiteral("新增分组"), QStringLiteral("addGroup"))),
      _addMember(barAction(QStringLiteral("新增成员"), QStringLiteral("addMember"))) {
    _relogin = framework::Application::on(
        framework::EventType::relogin, [this](const QVariant&) { onReLogin(); }, true);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new framework::PageAppBar(QString(), {_addGroup, _addMember}, this);
    bar->showBackWhenPoppable();
    _appBar = bar;
    _title = bar->title();
    connect(_addGroup, &QPushButton::clicked, this, [this] { openGroupEditor(false); });
    connect(_addMember, &QPushButton::clicked, this, [this] { openMemberAdding(); });
    connect(_auth.get(), &framework::AuthStore::userPermissionsChanged, this,
            [this] { rebuild(); });
    root->addWidget(bar);
    auto* glow = new framework::BackgroundGlow(this);
    _body = new QVBoxLayout(glow);
    _tabs = new QTabBar(glow);
    _tabs->addTab(QString());
    _tabs->addTab(QString());
    connect(_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index < 0 || index == _state.mainTab) return;
        _state.mainTab = index;
        rebuild();
    });
    _body->addWidget(_tabs, 0, Qt::AlignLeft);
    root->addWidget(glow, 1);
    connect(&framework::AppLocale::instance(), &framework::AppLocale::changed, this,
            [this] { rebuild(); });
    rebuild();
}

ProjectDetailWidget::~ProjectDetailWidget() {
    framework::Application::off(framework::EventType::relogin, _relogin);
}

void ProjectDetailWidget::onReLogin() {
    _detailLoad.invalidate();
    _memberLoad.invalidate();
    _selection.invalidate();
    const int mainTab = _state.mainTab;
    _state = ProjectDetailState{};
    ++_candidateRevision;
    _state.mainTab = mainTab;
    _state.subjectResources = {models::SimpleConfig::emptyConfig()};
    _state.researchResources = {models::SimpleConfig::emptyConfig()};
    rebuild();
    refreshProjectDetail(true);
    refreshProjectMembers();
}

QList<QWidget*> ProjectDetailWidget::groupCards() const { return _groupCards; }
QList<QWidget*> ProjectDetailWidget::memberCards() const {
    return _memberGrid ? _memberGrid->liveWidgets() : QList<QWidget*>();
}

void ProjectDetailWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_shownOnce) return;
    _shownOnce = true;
    QTimer::singleShot(0, this, [this] {
        refreshProjectDetail(true);
        refreshProjectMembers();
        _state.subjectResources = {models::SimpleConfig::emptyConfig()};
        _state.researchResources = {models::SimpleConfig::emptyConfig()};
        loadResources(11, &ProjectDetailState::subjectResources);
        loadResources(12, &ProjectDetailState::researchResources);
    });
}

void ProjectDetailWidget::loadResources(qint64 kind,
                                        QList<models::SimpleConfig> ProjectDetailState::*list) {
    framework::bindTo(
        this, _items->queryNavSimpleList(kind),
        [this, list](const QList<models::SimpleConfig>& resources) {
            (_state.*list).append(resources);
            rebuild();
        },
        QStringLiteral("分组资源"));
}

bool ProjectDetailWidget::mayCreateGroups() const {
    return _auth->isAdminOrSuper() || _auth->hasPermission(QStringLiteral("group:create"));
}

bool ProjectDetailWidget::mayEditGroups() const {
    return _auth->isAdminOrSuper() || _auth->hasPermission(QStringLiteral("group:edit"));
}

void ProjectDetailWidget::openGroupEditor(bool editing) {
    GroupEditorValues& values = _state.editor;
    if (!editing) {
        if (!_state.detail) {
            framework::Application::toast(QStringLiteral("请先选择项目"));
            return;
        }
        if (_state.detail->endTime < QDateTime::currentMSecsSinceEpoch()) {
            framework::Application::toast(QStringLiteral("项目 【") + _state.detail->name +
                                          QStringLiteral("】 已到期"));
            return;
        }
        values = GroupEditorValues{};
        _state.adding = true;
        rebuild();
        return;
    }
    if (!_state.selectedGroup) return;
    const models::ResearchGroup& group = *_state.selectedGroup;
    qCDebug(lcProjectDetail).noquote() << QStringLiteral("分组信息 ") + group.toString();
    values = GroupEditorValues{};
    values.name = group.name;
    values.description = group.description.value_or(QString());
    values.startText = group.startTimeStr();
    values.endText = group.endTimeStr();
    values.showHealthy = group.showHealthy;
    values.numPrefix = group.numPrefix.value_or(QString());
    values.autoNum = group.autoNum;
    values.pushWithMsg = group.pushWithMsg;
    values.phases = research::ResearchPhases::parse(group.phases);
    if (!group.subjectTags.isEmpty()) {
        values.subjectTags = group.subjectTags.split(QLatin1Char(','));
    }
    _state.editing = true;
    rebuild();
}

void ProjectDetailWidget::openMemberAdding() {
    if (!_state.detail) {
        framework::Application::toast(QStringLiteral("请先选择项目"));
        return;
    }
    _state.memberKeyword.clear();
    _state.adding = true;
    rebuild();
}

void ProjectDetailWidget::closeAdding() {
    _state.adding = false;
    _state.editing = false;
    rebuild();
}

void ProjectDetailWidget::refreshProjectDetail(bool selectFirst) {
    const auto ticket = _detailLoad.ticket();
    framework::bindTo(
        this, _api->queryResearchProjectDetail(_projectId),
        [this, ticket, selectFirst](const research::ResearchProjectDetail& detail) {
            if (!_detailLoad.isCurrent(ticket)) return;
            _state.detail = detail;
            _state.shownId = detail.id;
            _state.name = detail.name;
            _state.description = detail.description;
            _state.groups = detail.researchGroup;
            if (selectFirst && !detail.researchGroup.isEmpty()) {
                selectProjectGroup(detail.researchGroup.first());
            } else {
                rebuild();
            }
        },
        QStringLiteral("项目详情"));
}

void ProjectDetailWidget::refreshProjectMembers() {
    const auto ticket = _memberLoad.ticket();
    framework::bindTo(
        this, _api->queryResearchMembers(_projectId),
        [this, ticket](const QList<research::ResearchMember>& members) {
            if (!_memberLoad.isCurrent(ticket)) return;
            // Shown with the accounts, or at the next redraw when they fail.
            _state.members = members;
            framework::bindTo(
                this, _users->queryUserListByStatus({100, 0, 1000}),
                [this, ticket](const QList<framework::UserInfo>& accounts) {
                    if (!_memberLoad.isCurrent(ticket)) return;
                    _state.candidateUsers = candidatesAmong(accounts, _state.members);
                    ++_candidateRevision;
                    rebuild();
                },
                QStringLiteral("可添加成员"));
        },
        QStringLiteral("项目成员"));
}

void ProjectDetailWidget::selectProjectGroup(const models::ResearchGroup& group) {
    const auto ticket = _selection.ticket();
    _state.selectedGroup = group;
    _state.subjectNavId = group.subjectNavId;
    _state.researchNavId = group.researchNavId;
    _state.subjectCategories.clear();
    _state.researchCategories.clear();
    _state.ratingTab = 0;
    if (group.subjectNavId > 0) loadCategories(group.subjectNavId, true, ticket);
    if (group.researchNavId > 0) loadCategories(group.researchNavId, false, ticket);
    rebuild();
}

void ProjectDetailWidget::loadCategories(qint64 navId, bool subject,
                                         framework::LatestOnly::Ticket ticket) {
    framework::bindTo(
        this, _api->queryResearchSchedule(navId),
        [this, ticket, subject](const QList<framework::NavCategory>& categories) {
            if (!_selection.isCurrent(ticket)) return;
            (subject ? _state.subjectCategories : _state.researchCategories) = categories;
            rebuild();
        },
        QStringLiteral("分组任务"));
}

void ProjectDetailWidget::toggleStatus() {
    if (!_state.selectedGroup || !_statusBox) return;
    const models::ResearchGroup group = *_state.selectedGroup;
    _statusBox->setEnabled(false);
    framework::bindTo(
        this,
        settled(_api->changeResearchGroupStatus(group.id, group.status == 0 ? 1 : 0),
                QStringLiteral("分组状态失败 ")),
        [this](const std::optional<models::ResearchGroup>& changed) {
            if (!changed) {
                rebuild();
                return;
            }
            _state.selectedGroup = *changed;
            refreshProjectDetail(false);
            framework::bindTo(
                this, _projects->getAllGroups(), [](const QList<models::ResearchGroup>&) {},
                QStringLiteral("全部分组"));
            framework::Application::toast(QStringLiteral("设置成功"));
            rebuild();
        },
        QStringLiteral("分组状态"));
}

void ProjectDetailWidget::removeMember(const research::ResearchMember& member) {
    const qint64 id = member.id;
    if (_removing.contains(id)) return;
    framework::bindTo(
        this,
        Global::showConfirm(
            QStringLiteral("确定移除【") + member.userName + QStringLiteral("】吗?"), {}, {},
            QStringLiteral("确定"), framework::DialogType::warning),
        [this, id](const std::optional<bool>& confirmed) {
            if (!confirmed.value_or(false) || _removing.contains(id)) return;
            _removing.insert(id);
            framework::bindTo(
                this, settled(_api->deleteResearchMembers(id), QStringLiteral("移除成员失败 ")),
                [this, id](const std::optional<qint64>& removed) {
                    _removing.remove(id);
                    if (!removed) return;
                    framework::Application::toast(QStringLiteral("移除成功"));
                    refreshProjectMembers();
                },
                QStringLiteral("移除成员"));
        },
        QStringLiteral("移除确认"));
}

void ProjectDetailWidget::rebuild() {
    const auto& l10n = framework::AppLocale::l10n(*this);
    const bool open = _state.adding || _state.editing;
    _appBar->setVisible(!open);
    _tabs->setVisible(!open);
    _addGroup->setVisible(_state.mainTab == 0 && mayCreateGroups());
    _addMember->setVisible(_state.mainTab == 1);
    // An open view keeps its widgets (and what was typed) while the page's lists change.
    if (open && _memberView && _state.mainTab == 1) {
        if (_viewedCandidates != _candidateRevision) {
            _viewedCandidates = _candidateRevision;
            _memberView->setCandidates();
        }
        Q_EMIT rebuilt();
        return;
    }
    if (open && _groupEditor && _state.mainTab == 0) {
        Q_EMIT rebuilt();
        return;
    }
    _title->setText(_state.name + QStringLiteral("（") + QString::number(_state.shownId) +
                    QStringLiteral("）"));
    _tabs->setTabText(0, l10n.subject() + QStringLiteral("分组"));
    _tabs->setTabText(1, l10n.research_project_name() + QStringLiteral("成员"));
    _tabs->setCurrentIndex(_state.mainTab);
    if (_content) {
        // Deferred: the rebuild may come from an event of a widget inside the old content.
        _content->hide();
        _body->removeWidget(_content);
        _content->deleteLater();
    }
    _statusBox = nullptr;
    _editGroup = nullptr;
    _groupEditor = nullptr;
    _memberView = nullptr;
    _groupCards.clear();
    _selectedGroupCard = nullptr;
    _memberGrid = nullptr;
    if (open) {
        _content = buildAdding();
    } else {
        _content = _state.mainTab == 0 ? buildTaskGroupList() : buildMembers();
    }
    _body->addWidget(_content, 1);
    // The sheet takes the keys, so that Esc reaches it wherever the focus was.
    if (open) _content->setFocus(Qt::OtherFocusReason);
    // A group chosen from the keyboard keeps the focus in the rebuilt list.
    if (_refocusGroupList && _selectedGroupCard) _selectedGroupCard->setFocus(Qt::TabFocusReason);
    _refocusGroupList = false;
    Q_EMIT rebuilt();
}

bool ProjectDetailWidget::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && (_state.adding || _state.editing) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void ProjectDetailWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && (_state.adding || _state.editing)) {
        closeAdding();
        return;
    }
    QWidget::keyPressEvent(event);
}

QWidget* ProjectDetailWidget::buildTaskGroupList() {
    if (!_state.groups || _state.groups->isEmpty()) {
        return new framework::Empty(QStringLiteral("暂无分组"));
    }
    auto* tab = new QWidget;
    auto* row = new QHBoxLayout(tab);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    for (const auto& group : *_state.groups) {
        const bool selected = _state.selectedGroup && _state.selectedGroup->id == group.id;
        auto* entry = new GroupListEntry(group, selected, {}, 14, [this, group] {
            _refocusGroupList = std::any_of(_groupCards.cbegin(), _groupCards.cend(),
                                            [](const QWidget* card) { return card->hasFocus(); });
            selectProjectGroup(group);
        });
        if (selected) _selectedGroupCard = entry;
        _groupCards.append(entry);
        column->addWidget(entry);
    }
    column->addStretch();
    auto* scroll = groupListScroll(list);
    scroll->setFixedWidth(240);
    row->addWidget(scroll);
    if (_state.selectedGroup)
        row->addWidget(buildGroupPanel(), 1);
    else
        row->addStretch(1);
    return tab;
}

QWidget* ProjectDetailWidget::buildGroupPanel() {
    const auto& l10n = framework::AppLocale::l10n(*this);
    const models::ResearchGroup& group = *_state.selectedGroup;
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    auto* header = new QFrame;
    header->setStyleSheet(QStringLiteral("QFrame { background: white; border-radius: 8px; }"));
    auto* headerColumn = new QVBoxLayout(header);
    auto* first = new QHBoxLayout;
    auto* name = new QLabel(group.name + QStringLiteral("（") + QString::number(group.id) +
                            QStringLiteral("）"));
    name->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    first->addWidget(name);
    if (group.autoNum) {
        auto* prefix =
            new QLabel(QStringLiteral("编号前缀: ") + group.numPrefix.value_or(QString()));
        prefix->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
        first->addWidget(prefix);
    }
    first->addStretch();
    _statusBox = new QCheckBox(QStringLiteral("启用"));
    _statusBox->setChecked(group.status == 1);
    connect(_statusBox, &QCheckBox::clicked, this, [this] { toggleStatus(); });
    first->addWidget(_statusBox);
    if (mayEditGroups()) {
        _editGroup =
            new QPushButton(framework::kitIcon(QStringLiteral("add"), QColor(0xFF438AFF), 18),
                            QStringLiteral("编辑分组"));
        _editGroup->setObjectName(QStringLiteral("editGroup"));
        _editGroup->setFlat(true);
        connect(_editGroup, &QPushButton::clicked, this, [this] { openGroupEditor(true); });
        first->addWidget(_editGroup);
    }
    headerColumn->addLayout(first);
    headerColumn->addWidget(new QLabel(group.description.value_or(QString())));
    column->addWidget(header);

    auto* rating = new QTabBar;
    rating->addTab(l10n.subject() + QStringLiteral("者评"));
    rating->addTab(l10n.researcher() + QStringLiteral("者评"));
    rating->setCurrentIndex(_state.ratingTab);
    auto* pages = new QStackedWidget;
    pages->addWidget(groupListScroll(new NavCategoryPicker(_state.subjectCategories, {})));
    pages->addWidget(groupListScroll(new NavCategoryPicker(_state.researchCategories, {})));
    pages->setCurrentIndex(_state.ratingTab);
    connect(rating, &QTabBar::currentChanged, pages, [this, pages](int index) {
        _state.ratingTab = index;
        pages->setCurrentIndex(index);
    });
    column->addWidget(rating, 0, Qt::AlignLeft);
    column->addWidget(pages, 1);
    return panel;
}

QWidget* ProjectDetailWidget::buildAdding() {
    auto* host = new QWidget;
    auto* centre = new QHBoxLayout(host);
    if (_state.mainTab == 1) {
        _viewedCandidates = _candidateRevision;
        _memberView = new MemberAddingView(
            _state, _projectId, _api,
            {.close = [this] { closeAdding(); }, .added = [this] { refreshProjectMembers(); }});
        _memberView->setMaximumWidth(1200);
        centre->addWidget(_memberView);
        return host;
    }
    _groupEditor = new GroupEditor(
        _state, _state.editing, _api,
        {.close = [this] { closeAdding(); },
         .saved =
             [this](bool editing) {
                 closeAdding();
                 framework::Application::toast(editing ? QStringLiteral("修改成功")
                                                       : QStringLiteral("新增成功"));
                 refreshProjectDetail(true);
                 framework::bindTo(
                     this, _projects->getAllGroups(), [](const QList<models::ResearchGroup>&) {},
                     QStringLiteral("全部分组"));
             }});
    auto* scroll = groupListScroll(_groupEditor);
    scroll->setMaximumWidth(800);
    centre->addWidget(scroll);
    return host;
}

QWidget* ProjectDetailWidget::buildMembers() {
    if (_state.members.isEmpty()) return new framework::Empty(QStringLiteral("暂无成员"));
    auto* grid = new framework::VirtualMasonryGrid(300, 20);
    // Each member's card is made anew when it comes near the viewport; the members do not
    // change while the grid stands (a change builds the tab again).
    auto* cards = new framework::KeyedCards(
        framework::KeyedCards::madePerEntry(
            [this](const framework::KeyedCards::Entry& entry) -> QWidget* {
                const research::ResearchMember& member = _state.members[entry.source];
                return new research::MemberCard(member, [this, member] { removeMember(member); });
            },
            kMemberCardEstimate),
        grid);
    QList<framework::KeyedCards::Entry> entries;
    for (qsizetype i = 0; i < _state.members.size(); ++i)
        entries.append({QString::number(_state.members[i].id), 1, 0, i});
    cards->setEntries(std::move(entries));
    grid->setDelegate(cards);
    grid->setModel(cards);
    grid->setFrameShape(QFrame::NoFrame);
    _memberGrid = grid;
    return grid;
}

}  // namespace client
