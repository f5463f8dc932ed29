#include "client/features/project/schedule/schedule_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "client/data/item_api.h"
#include "client/data/project_api.h"
#include "client/data/research_api.h"
#include "client/data/stores/project_store.h"
#include "client/features/common/global.h"
#include "client/features/common/settled.h"
#include "client/features/project/batch_issue_dialog.h"
#include "client/features/project/nav_category_picker.h"
#include "client/features/project/schedule/group_node_config_widget.h"
#include "client/features/project/schedule/push_plan_actions.h"
#include "client/features/project/schedule/push_plan_card.h"
#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/event/event_type.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/owner_bound.h"
#include "framework/screen/background/background_glow.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/page_app_bar.h"
#include "framework/widgets/screen_furniture.h"
#include "widgets/api/ema_api.h"

namespace client {

namespace {

QString cutScheduleName(const QString& name) {
    return name.size() > 8 ? name.left(8) + QStringLiteral("...") : name;
}

QCoro::Task<std::pair<qint64, qint64>> readScheduleDefaults(
    std::shared_ptr<framework::SharedPreferenceHelper> prefs) {
    auto project = prefs->defProj();
    const qint64 defProj = co_await std::move(project);
    auto group = prefs->defGroup();
    const qint64 defGroup = co_await std::move(group);
    co_return std::pair{defProj, defGroup};
}

QCoro::Task<> saveScheduleDefaults(std::shared_ptr<framework::SharedPreferenceHelper> prefs,
                                   qint64 projectId, qint64 groupId) {
    auto project = prefs->saveDefProj(projectId);
    co_await std::move(project);
    auto group = prefs->saveDefGroup(groupId);
    co_await std::move(group);
}

}  // namespace

ScheduleScreen::ScheduleScreen(ScheduleServices services, QWidget* parent)
    : QWidget(parent), _s(std::move(services)), _rules(std::make_unique<PlanRuleCache>()) {
    _actions = new PushPlanActions(_s.research, false, this);
    connect(_actions, &PushPlanActions::reloadNeeded, this, [this] {
        if (_tabIndex == 1) refreshSchedulePage(1);
    });
    connect(_actions, &PushPlanActions::testStateChanged, this, [this] { rebuild(); });
    _relogin = framework::Application::on(
        framework::EventType::relogin, [this](const QVariant&) { onRelogin(); }, true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    _main = new QWidget(this);
    auto* main = new QVBoxLayout(_main);
    main->setContentsMargins(0, 0, 0, 0);
    _projectBox = new QComboBox();
    _projectBox->setObjectName(QStringLiteral("projectDropdown"));
    _projectBox->setMinimumWidth(160);
    _groupBox = new QComboBox();
    _groupBox->setObjectName(QStringLiteral("groupDropdown"));
    _groupBox->setMinimumWidth(160);
    auto* refresh = new QPushButton(QStringLiteral("刷新"));
    refresh->setObjectName(QStringLiteral("refreshButton"));
    connect(refresh, &QPushButton::clicked, this, [this] { initData(); });
    connect(_projectBox, &QComboBox::activated, this, [this](int index) {
        changeProject(_projectBox->itemData(index).toString().toLongLong());
    });
    connect(_groupBox, &QComboBox::activated, this,
            [this](int index) { changeGroup(_groupBox->itemData(index).toString().toLongLong()); });
    main->addWidget(
        new framework::PageAppBar(QStringLiteral("任务计划与自动下发系统"),
                                  {new QLabel(QStringLiteral("项目：")), _projectBox,
                                   new QLabel(QStringLiteral("分组：")), _groupBox, refresh},
                                  _main));
    auto* glow = new framework::BackgroundGlow(_main);
    auto* body = new QVBoxLayout(glow);
    _tabs = new QTabBar(glow);
    _tabs->addTab(QStringLiteral("配置"));
    _tabs->addTab(QStringLiteral("执行"));
    connect(_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0) changeTab(index);
    });
    // The arrow keys change the tab without a click.
    connect(_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index != _tabIndex) changeTab(index);
    });
    body->addWidget(_tabs);
    _stack = new QStackedWidget(glow);
    _stack->addWidget(new QWidget());
    _stack->addWidget(new QWidget());
    body->addWidget(_stack, 1);
    main->addWidget(glow, 1);
    root->addWidget(_main);
}

ScheduleScreen::~ScheduleScreen() {
    framework::Application::off(framework::EventType::relogin, _relogin);
}

void ScheduleScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!_shownOnce) {
        _shownOnce = true;
        QTimer::singleShot(0, this, [this] {
            _tabIndex = 0;
            initData();
        });
        return;
    }
    // Back on screen.
    QTimer::singleShot(0, this, [this] {
        if (_tabIndex == 1) {
            refreshSchedulePage(1);
        } else {
            rebuild();
        }
    });
}

void ScheduleScreen::initData() {
    _configList = {models::SimpleConfig::emptyConfig()};
    framework::bindTo(
        this, settled(_s.items->queryNavSimpleList(11), QStringLiteral("暂无资源 ")),
        [this](const std::optional<QList<models::SimpleConfig>>& list) {
            if (list) _configList.append(*list);
            refreshProjectGroups();
        },
        QStringLiteral("导航列表"));
}

void ScheduleScreen::refreshProjectGroups() {
    const auto ticket = _screenLoad.ticket();
    // The groups too: after an account switch the store holds none until they load again.
    auto reload = [](std::shared_ptr<ProjectStore> store) -> QCoro::Task<bool> {
        auto projects = settled(store->getAllProjects(), QStringLiteral("项目加载失败 "));
        if (!co_await std::move(projects)) co_return false;
        auto groups = settled(store->getAllGroups(), QStringLiteral("分组加载失败 "));
        co_return (co_await std::move(groups)).has_value();
    };
    framework::bindTo(
        this, reload(_s.projects),
        [this, ticket](bool loaded) {
            if (loaded && _screenLoad.isCurrent(ticket)) initScreen();
        },
        QStringLiteral("项目列表"));
}

void ScheduleScreen::initScreen() {
    if (_s.projects->researchProjects().isEmpty()) return;
    const auto ticket = _screenLoad.ticket();
    framework::bindTo(
        this, readScheduleDefaults(_s.prefs),
        [this, ticket](const std::pair<qint64, qint64>& defaults) {
            if (_screenLoad.isCurrent(ticket)) applyInitScreen(defaults.first, defaults.second);
        },
        QStringLiteral("读取默认项目"));
}

void ScheduleScreen::applyInitScreen(qint64 defProj, qint64 defGroup) {
    const QList<framework::UserProject> projects = _s.projects->researchProjects();
    if (projects.isEmpty()) return;
    _navType = 11;
    // A reload shows "配置": the tab index is the only source of the shown tab.
    _tabIndex = 0;
    _tabs->setCurrentIndex(0);
    std::optional<framework::UserProject> chosen;
    for (const auto& project : projects) {
        if (project.id == defProj) {
            chosen = project;
            break;
        }
    }
    if (!chosen && !_selectedProject) chosen = projects.first();
    if (chosen) {
        _selectedProject = chosen;
        _projectId = chosen->id;
    }
    framework::bindTo(
        this, _s.projects->setSelectedProject(_selectedProject), [] {}, QStringLiteral("选择项目"));
    _groups = _s.projects->queryGroups(_projectId);
    if (_groups.isEmpty()) {
        rebuildItems(true);
        rebuild();
        return;
    }
    std::optional<models::ResearchGroup> group;
    for (const auto& g : _groups) {
        if (g.id == defGroup) {
            group = g;
            break;
        }
    }
    if (!group && !_selectedGroup) group = _groups.first();
    if (group) {
        _selectedGroup = group;
        _groupId = group->id;
    }
    rebuildItems(true);
    rebuild();
    // The configuration tab is shown: a change to "执行" while its categories load has already
    // asked for the plans, so only the configuration is drawn again.
    auto finish = [this] {
        if (_tabIndex == 0) rebuild();
    };
    if (_selectedGroup && _selectedGroup->subjectNavId > 0) {
        loadCategories(_selectedGroup->subjectNavId, true, QStringLiteral("组查找失败 "), finish);
    } else {
        finish();
    }
}

void ScheduleScreen::changeProject(qint64 projectId) {
    _projectId = projectId;
    try {
        _selectedProject = _s.projects->queryProject(projectId);
    } catch (const framework::NotFoundError&) {
        _selectedProject.reset();
    }
    framework::bindTo(
        this, _s.projects->setSelectedProject(_selectedProject), [] {}, QStringLiteral("选择项目"));
    _groups = _s.projects->queryGroups(projectId);
    _categories.clear();
    if (!_groups.isEmpty()) {
        _selectedGroup = _groups.first();
        _groupId = _selectedGroup->id;
        rebuildItems(false);
        rebuild();
        auto reload = [this] { refreshSchedulePage(1); };
        if (_selectedGroup->subjectNavId > 0) {
            loadCategories(_selectedGroup->subjectNavId, false, QStringLiteral("组查找失败 "),
                           reload);
        } else {
            reload();
        }
        return;
    }
    // Without groups nothing of the former group stays selected or is reloaded.
    _selectedGroup.reset();
    _groupId = -1;
    _planPage.reset();
    _categoriesLoad.invalidate();
    _plansLoad.invalidate();
    rebuildItems(false);
    rebuild();
}

void ScheduleScreen::changeGroup(qint64 groupId) {
    _categories.clear();
    rebuild();
    _groupId = groupId;
    _groups = _s.projects->queryGroups(_projectId);
    _selectedGroup.reset();
    for (const auto& g : _groups) {
        if (g.id == groupId) _selectedGroup = g;
    }
    auto reload = [this] {
        refreshSchedulePage(1);
        rebuild();
    };
    if (_selectedGroup && _selectedGroup->subjectNavId > 0) {
        loadCategories(_selectedGroup->subjectNavId, false, QStringLiteral("查找资源失败"), reload);
    } else {
        _categoriesLoad.invalidate();
        reload();
    }
}

void ScheduleScreen::changeTab(int index) {
    _tabIndex = index;
    _tabs->setCurrentIndex(index);
    rebuild();
    if (index == 0) {
        initScreen();
    } else {
        refreshSchedulePage(1);
    }
}

void ScheduleScreen::loadCategories(qint64 navId, bool keepOnFailure, QString failureLine,
                                    std::function<void()> then) {
    const auto ticket = _categoriesLoad.ticket();
    framework::bindTo(
        this, settled(_s.projectApi->queryResearchSchedule(navId), failureLine),
        [this, ticket, keepOnFailure,
         then](const std::optional<QList<framework::NavCategory>>& categories) {
            if (!_categoriesLoad.isCurrent(ticket)) return;
            if (categories) {
                _categories = *categories;
            } else if (!keepOnFailure) {
                _categories.clear();
            }
            then();
        },
        QStringLiteral("导航分类"));
}

void ScheduleScreen::refreshSchedulePage(qint64 page) {
    if (_groupId < 0) return;  // no group chosen: nothing to list, no defaults to keep
    const auto ticket = _plansLoad.ticket();
    const qint64 projectId = _projectId;
    const qint64 groupId = _groupId;
    framework::bindTo(
        this,
        settled(_s.research->queryTaskSchedulePage(page, groupId, _navType),
                QStringLiteral("查找资源失败")),
        [this, ticket, projectId,
         groupId](const std::optional<framework::PageResult<research::TaskSchedule>>& answer) {
            if (!_plansLoad.isCurrent(ticket)) return;
            if (answer) {
                _planPage = *answer;
                framework::bindTo(
                    this, saveScheduleDefaults(_s.prefs, projectId, groupId), [] {},
                    QStringLiteral("保存默认项目"));
            }
            rebuild();
        },
        QStringLiteral("计划列表"));
}

void ScheduleScreen::onRelogin() {
    // The previous account's lists go at once; the reload waits until every listener of the
    // event (the project store empties itself too) has run.
    _screenLoad.invalidate();
    _categoriesLoad.invalidate();
    _plansLoad.invalidate();
    _selectedProject.reset();
    _projectId = -1;
    _groups.clear();
    _selectedGroup.reset();
    _groupId = -1;
    _categories.clear();
    _planPage.reset();
    if (_editing) closeNodeConfig();
    _projectBox->clear();
    _groupBox->clear();
    rebuild();
    QTimer::singleShot(0, this, [this] { refreshProjectGroups(); });
}

void ScheduleScreen::rebuildItems(bool cutGroupNames) {
    _projectBox->clear();
    for (const auto& project : _s.projects->researchProjects()) {
        _projectBox->addItem(project.shortName(), QString::number(project.id));
    }
    _projectBox->setCurrentIndex(_projectBox->findData(QString::number(_projectId)));
    _groupBox->clear();
    if (!_selectedGroup) return;
    for (const auto& group : _groups) {
        _groupBox->addItem(cutGroupNames ? cutScheduleName(group.name) : group.name,
                           QString::number(group.id));
    }
    _groupBox->setCurrentIndex(_groupBox->findData(QString::number(_groupId)));
}

void ScheduleScreen::rebuild() {
    for (int i = 0; i < 2; ++i) {
        QWidget* old = _stack->widget(i);
        QWidget* fresh = i == 0 ? buildNavCategory() : buildPage();
        _stack->insertWidget(i, fresh);
        _stack->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    _stack->setCurrentIndex(_tabIndex);
    Q_EMIT rebuilt();
}

QWidget* ScheduleScreen::buildNavCategory() {
    NavCategoryPickerOptions options;
    options.cardMargin = 8;
    options.rowTrailing = [this](const framework::NavCategory& category) -> QWidget* {
        auto* button = new framework::IconTextButton(
            [this, category] { toggleEditor(category); }, QStringLiteral("edit"),
            QStringLiteral("配置计划"), {.mainAxisSize = framework::MainAxisSize::min});
        button->setObjectName(QStringLiteral("configurePlan"));
        button->setFixedWidth(130);
        return button;
    };
    options.onEntryAction = [this](const framework::NavContentNodeData& entry) {
        openBatchIssue(entry);
    };
    options.entryActionEnabled = [this](const framework::NavContentNodeData& entry) {
        return !_issuing && _selectedGroup.has_value() && entry.jsonId.has_value();
    };
    return new NavCategoryPicker(_categories, options);
}

QWidget* ScheduleScreen::buildPage() {
    if (!_planPage || _planPage->isEmpty()) {
        return new framework::Empty(QStringLiteral("暂无计划配置"));
    }
    const qint64 dayStart = framework::getSomeDayStart(framework::Clock::now());
    const QString groupName = _selectedGroup ? _selectedGroup->name : QString();
    const qint64 navId = _selectedGroup ? _selectedGroup->subjectNavId : 0;
    auto card = [this, dayStart, groupName, navId](const research::TaskSchedule& plan) {
        PushPlanCardOptions o;
        o.category = categoryOf(plan, _categories);
        o.dayStart = dayStart;
        o.testing = _actions->testRunning() && _actions->planUnderTest() == plan.id;
        const QString taskName = PushPlanCard::taskName(plan, o.category);
        o.onStart = [this, plan, taskName] { _actions->start(plan, taskName); };
        o.onRestart = [this, plan] { _actions->restart(plan); };
        o.onTest = [this, id = plan.id] { _actions->testRun(id); };
        o.onSubjectPlans = [this, plan, taskName, groupName, navId] {
            const QString path = QStringLiteral("/schedule/subTask/%1/%2/%3/%4")
                                     .arg(plan.groupId)
                                     .arg(plan.id)
                                     .arg(_navType)
                                     .arg(navId);
            framework::bindTo(
                this,
                Global::push(path, QVariantMap{{"title", groupName + QStringLiteral("(") +
                                                             taskName + QStringLiteral(")")},
                                               {"navEndTime", plan.endTime}}),
                [](const QVariant&) {}, QStringLiteral("被试计划"));
        };
        return new PushPlanCard(plan, _rules->ruleOf(plan), std::move(o));
    };
    return planCardPage(*_planPage, card, [this](int index) { refreshSchedulePage(index + 1); });
}

void ScheduleScreen::openBatchIssue(const framework::NavContentNodeData& entry) {
    if (!_selectedGroup || !entry.jsonId || _issuing) return;
    QPointer<BatchIssueDialog> dialog =
        new BatchIssueDialog(&_aliveTimeController, &_smsChoice, window());
    dialog->setLayerIfWindowShown();
    framework::endWith(this, dialog, [dialog] { dialog->reject(); });
    const qint64 groupId = _selectedGroup->id;
    const qint64 parentId = _selectedGroup->subjectNavId;
    auto wait =
        [](QPointer<BatchIssueDialog> d) -> QCoro::Task<std::optional<BatchIssueDialog::Issue>> {
        if (!co_await framework::signalOrGone(d.data(), &QDialog::finished)) co_return std::nullopt;
        // Deleted here, not on close: a layer closed with WA_DeleteOnClose is gone before the
        // wait resumes.
        d->deleteLater();
        co_return d->issued();
    };
    dialog->open();
    framework::bindTo(
        this, wait(dialog),
        [this, entry, groupId, parentId](const std::optional<BatchIssueDialog::Issue>& issue) {
            if (!issue) return;
            _issuing = true;
            rebuild();
            framework::bindTo(
                this,
                settled(_s.ema->distributeUserGroupTask(
                            groupId, *entry.jsonId, entry.flowType(), parentId, entry.fixedNodeId,
                            issue->taskExecuteType, issue->aliveTime, issue->pushWithMsg),
                        QStringLiteral("批量下发失败 ")),
                [this](const std::optional<QString>& sent) {
                    _issuing = false;
                    if (sent) framework::Application::toast(QStringLiteral("发送成功"));
                    rebuild();
                },
                QStringLiteral("批量下发"));
        },
        QStringLiteral("批量下发"));
}

void ScheduleScreen::toggleEditor(const framework::NavCategory& category) {
    _categoryUnderEdit = category;
    if (_editing) {
        closeNodeConfig();
        return;
    }
    if (!_selectedGroup) return;
    _editing = true;
    GroupNodeConfigInputs inputs;
    inputs.groupId = _selectedGroup->id;
    inputs.groupName = _selectedGroup->name;
    inputs.jsonId = _selectedGroup->subjectNavId;
    inputs.endTime = _selectedGroup->endTime;
    inputs.navCategory = category;
    inputs.editPermission = true;
    inputs.executePermission = false;
    inputs.closeAction = [this] { closeNodeConfig(); };
    inputs.closeLabel = QStringLiteral("返回");
    inputs.closeIcon = QStringLiteral("arrow_back");
    inputs.bottomPadding = 5;
    _editor = new GroupNodeConfigWidget(std::move(inputs), _s.research, _s.subjects, this);
    _main->hide();
    layout()->addWidget(_editor);
    _editor->show();
}

void ScheduleScreen::closeNodeConfig() {
    _editing = false;
    if (_editor) {
        _editor->hide();
        _editor->deleteLater();
        _editor = nullptr;
    }
    _main->show();
    _tabs->setCurrentIndex(_tabIndex);
    rebuild();
}

}  // namespace client
