#include "client/features/project/schedule/schedule_config_sub_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/data/project_api.h"
#include "client/data/research_api.h"
#include "client/features/common/settled.h"
#include "client/features/project/schedule/push_plan_actions.h"
#include "client/features/project/schedule/push_plan_card.h"
#include "client/features/project/schedule/schedule_config_sub_edit_view.h"
#include "framework/core/clock.h"
#include "framework/platform/owner_bound.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"
#include "framework/widgets/screen_furniture.h"

namespace client {

ScheduleConfigSubWidget::ScheduleConfigSubWidget(ScheduleConfigSubInputs inputs,
                                                 std::shared_ptr<ResearchApi> researchApi,
                                                 std::shared_ptr<ProjectApi> projectApi,
                                                 QWidget* parent)
    : QWidget(parent),
      _in(std::move(inputs)),
      _research(std::move(researchApi)),
      _projectApi(std::move(projectApi)),
      _rules(std::make_unique<PlanRuleCache>()) {
    _actions = new PushPlanActions(_research, true, this);
    connect(_actions, &PushPlanActions::reloadNeeded, this, [this] { initData(); });
    connect(_actions, &PushPlanActions::testStateChanged, this, [this] { rebuild(); });
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* refresh = new QPushButton(QStringLiteral("刷新"));
    refresh->setObjectName(QStringLiteral("refreshButton"));
    connect(refresh, &QPushButton::clicked, this, [this] { initData(); });
    auto* bar = new framework::PageAppBar(titleText(), {refresh}, this);
    bar->showBackWhenPoppable();
    root->addWidget(bar);
    _body = new QWidget(this);
    root->addWidget(_body, 1);
    rebuild();
}

ScheduleConfigSubWidget::~ScheduleConfigSubWidget() = default;

QString ScheduleConfigSubWidget::titleText() const {
    return _in.title + QStringLiteral(" 被试计划列表");
}

void ScheduleConfigSubWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_started) return;
    _started = true;
    QTimer::singleShot(0, this, [this] { initData(); });
}

void ScheduleConfigSubWidget::initData() {
    refreshSchedulePage(1);
    const auto ticket = _categoriesLoad.ticket();
    framework::bindTo(
        this,
        settled(_projectApi->queryResearchSchedule(_in.navId), QStringLiteral("分类加载失败 ")),
        [this, ticket](const std::optional<QList<framework::NavCategory>>& categories) {
            if (!categories || !_categoriesLoad.isCurrent(ticket)) return;
            _categories = *categories;
            rebuild();
        },
        QStringLiteral("导航分类"));
}

void ScheduleConfigSubWidget::refreshSchedulePage(qint64 page) {
    const auto ticket = _plansLoad.ticket();
    framework::bindTo(
        this,
        settled(_research->queryTaskSchedulePage(page, _in.groupId, _in.navType, _in.parentId),
                QStringLiteral("子计划加载失败 ")),
        [this, ticket](const std::optional<framework::PageResult<research::TaskSchedule>>& answer) {
            if (!answer || !_plansLoad.isCurrent(ticket)) return;
            _planPage = *answer;
            rebuild();
        },
        QStringLiteral("子计划列表"));
}

void ScheduleConfigSubWidget::rebuild() {
    auto* layout = qobject_cast<QVBoxLayout*>(_body->layout());
    if (!layout) {
        layout = new QVBoxLayout(_body);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    layout->addWidget(buildPage());
    Q_EMIT rebuilt();
}

QWidget* ScheduleConfigSubWidget::buildPage() {
    if (!_planPage || _planPage->isEmpty()) {
        return new framework::Empty(QStringLiteral("暂无子计划配置"));
    }
    const qint64 dayStart = framework::getSomeDayStart(framework::Clock::now());
    auto card = [this, dayStart](const research::TaskSchedule& plan) {
        PushPlanCardOptions o;
        o.subjectVariant = true;
        o.category = categoryOf(plan, _categories);
        o.dayStart = dayStart;
        o.testing = _actions->testRunning() && _actions->planUnderTest() == plan.id;
        const QString taskName = PushPlanCard::taskName(plan, o.category);
        o.onStart = [this, plan, taskName] { _actions->start(plan, taskName); };
        o.onRestart = [this, plan] { _actions->restart(plan); };
        o.onTest = [this, id = plan.id] { _actions->testRun(id); };
        o.onEdit = [this, plan] { showEditDialog(plan); };
        return new PushPlanCard(plan, _rules->ruleOf(plan), std::move(o));
    };
    return planCardPage(*_planPage, card, [this](int index) {
        _pageNumber = index + 1;
        refreshSchedulePage(_pageNumber);
    });
}

void ScheduleConfigSubWidget::showEditDialog(const research::TaskSchedule& plan) {
    // Before the categories arrive the plan's own node stands in, without entries.
    framework::NavCategory category;
    if (auto found = categoryOf(plan, _categories)) {
        category = *found;
    } else {
        category.nodeId = plan.nodeId;
        category.text = QString::number(plan.id);
    }
    const QString who = plan.userSubject ? plan.userSubject->name : QString::number(plan.userId);
    const QString title =
        who + QStringLiteral(" - ") + category.text + QStringLiteral(" 个性化配置");
    auto* editor = new ScheduleConfigSubEditView(plan.id, _in.navEndTime, category,
                                                 plan.userSubject, _research);
    editor->setMinimumSize(1000, 600);
    auto* titleRow = new QWidget();
    auto* row = new QHBoxLayout(titleRow);
    auto* text = new QLabel(title, titleRow);
    text->setTextFormat(Qt::PlainText);
    text->setObjectName(QStringLiteral("editorTitle"));
    text->setStyleSheet(QStringLiteral("color: black; font-weight: bold; font-size: 18px;"));
    row->addStretch(1);
    row->addWidget(text);
    row->addStretch(1);
    auto opened = std::make_shared<QPointer<framework::CommonAlertDialog>>();
    auto* close = new framework::IconTextButton(
        [opened] {
            if (!*opened) return;
            (*opened)->setDismissible(true);
            (*opened)->pop();
        },
        QStringLiteral("cancel"), QStringLiteral("关闭"),
        {.mainAxisSize = framework::MainAxisSize::min}, titleRow);
    close->setObjectName(QStringLiteral("editorClose"));
    row->addWidget(close);
    QPointer<framework::CommonAlertDialog> dialog =
        new framework::CommonAlertDialog(editor, {}, titleRow, window());
    dialog->setObjectName(QStringLiteral("subjectPlanEditor"));
    dialog->setDismissible(false);
    dialog->setModal(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    *opened = dialog;
    framework::endWith(this, dialog, [dialog] {
        dialog->setDismissible(true);
        dialog->pop();
    });
    connect(dialog, &QDialog::finished, this, [this] { refreshSchedulePage(_pageNumber); });
    dialog->open();
}

}  // namespace client
