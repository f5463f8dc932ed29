#include "client/features/project/schedule/schedule_config_sub_edit_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "client/data/research_api.h"
#include "client/features/common/global.h"
#include "client/features/common/settled.h"
#include "client/features/project/schedule/plan_editor_parts.h"
#include "client/features/project/schedule/push_plan_card.h"
#include "framework/config/application.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/form_text_field.h"
#include "framework/widgets/screen_furniture.h"

namespace client {

namespace {

// As the plan cards colour it, but every status outside 0 to 3 is red.
QColor subjectStatusColor(qint64 status) {
    if (status < 0 || status > 3) return framework::AppTheme::tokens().kit.red;
    return planStatusColour(status);
}

QString subjectFieldHint(const QString& name) {
    if (name == QLatin1String("total")) return QStringLiteral("请输入任务的下发次数");
    if (name == QLatin1String("intervalTime")) {
        return QStringLiteral("请输入每天每次问卷资源下发的最小间隔时长");
    }
    if (name == QLatin1String("aliveTime")) return QStringLiteral("请输入任务的有效时间");
    if (name == QLatin1String("planStartDay")) {
        return QStringLiteral("请输入进组第几天开始下发该编排任务");
    }
    return QStringLiteral("请输入进组第几天结束下发该编排任务");
}

}  // namespace

ScheduleConfigSubEditView::ScheduleConfigSubEditView(qint64 planId, qint64 navEndTime,
                                                     framework::NavCategory category,
                                                     std::optional<models::UserSubject> subject,
                                                     std::shared_ptr<ResearchApi> researchApi,
                                                     QWidget* parent)
    : PlanEditorBase(
          PushRuleModel::Variant::subjectPlan,
          {QStringLiteral("intervalTime"), QStringLiteral("aliveTime"), QStringLiteral("total"),
           QStringLiteral("planStartDay"), QStringLiteral("planEndDay")},
          parent),
      _planId(planId),
      _navEndTime(navEndTime),
      _category(std::move(category)),
      _subject(std::move(subject)),
      _research(std::move(researchApi)) {
    _model.planId = planId;
    _model.nodeId = _category.nodeId;
    _root = new QVBoxLayout(this);
    _root->setContentsMargins(0, 0, 0, 0);
    auto* waiting = new framework::Empty(QStringLiteral("加载数据中..."));
    waiting->setObjectName(QStringLiteral("loadingView"));
    _root->addWidget(waiting);
}

void ScheduleConfigSubEditView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_started) return;
    _started = true;
    QTimer::singleShot(0, this, [this] { initData(); });
}

void ScheduleConfigSubEditView::initData() {
    framework::bindTo(
        this, settled(_research->getTaskSchedule(_planId), QStringLiteral("加载出现错误 ")),
        [this](const std::optional<std::optional<research::TaskSchedule>>& answer) {
            if (!answer) return;
            applyLoaded(_model.formatInitVal(*answer, _form != nullptr));
            if (*answer) rebuild();
        },
        QStringLiteral("加载计划"));
}

void ScheduleConfigSubEditView::rebuild() {
    if (!_form) {
        while (QLayoutItem* item = _root->takeAt(0)) {
            if (item->widget()) item->widget()->deleteLater();
            delete item;
        }
        _scroll = new QScrollArea(this);
        _scroll->setWidgetResizable(true);
        _scroll->setFrameShape(QFrame::NoFrame);
        _form = new framework::FormBuilder();
        new QVBoxLayout(_form);
        _scroll->setWidget(_form);
        _root->addWidget(_scroll, 1);
    }
    const int scrolled = _scroll->verticalScrollBar()->value();
    if (_content) {
        _content->hide();
        _content->deleteLater();
    }
    QLayoutItem* bottom = _root->count() > 1 ? _root->takeAt(1) : nullptr;
    if (bottom) {
        if (bottom->widget()) bottom->widget()->deleteLater();
        delete bottom;
    }
    _content = new QWidget(_form);
    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildResources());
    column->addWidget(buildPlan());
    column->addStretch(1);
    _form->layout()->addWidget(_content);
    _root->addWidget(buildBottom());
    QTimer::singleShot(0, _scroll, [scroll = _scroll, scrolled] {
        scroll->verticalScrollBar()->setValue(scrolled);
    });
    Q_EMIT rebuilt();
}

QWidget* ScheduleConfigSubEditView::buildResources() {
    QVBoxLayout* body = nullptr;
    QWidget* box = planSection(&body);
    box->setMaximumHeight(220);
    auto* head = new QHBoxLayout();
    head->addWidget(planSectionTitle(QStringLiteral("下发资源：") + _category.text +
                                     QStringLiteral(" (%1个)").arg(_category.list.size())));
    head->addStretch(1);
    auto* toggle =
        new QPushButton(_resourcesOpen ? QStringLiteral("收起") : QStringLiteral("展开"));
    toggle->setFlat(true);
    toggle->setObjectName(QStringLiteral("resourcesToggle"));
    connect(toggle, &QPushButton::clicked, this, [this] {
        _resourcesOpen = !_resourcesOpen;
        rebuild();
    });
    head->addWidget(toggle);
    body->addLayout(head);
    if (_resourcesOpen) body->addWidget(planResources(_category, 300), 1);
    return box;
}

QWidget* ScheduleConfigSubEditView::buildPlan() {
    const auto& kit = framework::AppTheme::tokens().kit;
    QVBoxLayout* body = nullptr;
    QWidget* box = planSection(&body);
    body->addWidget(planSectionTitle(QStringLiteral("日程计划")));

    auto* range = new QHBoxLayout();
    range->addWidget(new QLabel(QStringLiteral("计划有效时间")));
    auto* rangeText = new QLabel(planRangeText(_model.rangeStart, _model.rangeEnd));
    rangeText->setObjectName(QStringLiteral("rangeText"));
    range->addWidget(rangeText);
    range->addStretch(1);
    auto* pick = new QPushButton(QStringLiteral("选择日期"));
    connect(pick, &QPushButton::clicked, this, [this] { pickRange(_navEndTime); });
    range->addWidget(pick);
    body->addLayout(range);

    auto* kind = new QHBoxLayout();
    kind->addWidget(new QLabel(QStringLiteral("每日下发时间类型")));
    for (const auto& [type, text] :
         {std::pair{1, QStringLiteral("随机时间")}, std::pair{2, QStringLiteral("固定时间")}}) {
        auto* radio = new QRadioButton(text);
        radio->setChecked(type == 1 ? _model.timeType == 1 : _model.timeType != 1);
        connect(radio, &QRadioButton::clicked, this, [this, type = type] { switchTimeType(type); });
        kind->addWidget(radio);
    }
    kind->addStretch(1);
    body->addLayout(kind);

    addDailyTimes(body, QStringLiteral("每日下发开始时间"), QStringLiteral("每日下发结束时间"),
                  QStringLiteral("选择时间"), QStringLiteral("选择时间"));

    QMap<QString, PushRuleModel::FieldSpec> shown;
    for (const auto& field : _model.shownFields()) shown.insert(field.name, field);
    auto addField = [&](const QString& name) {
        body->addWidget(
            planNumberField(shown.value(name), subjectFieldHint(name), controller(name)));
    };
    if (shown.contains(QStringLiteral("total"))) {
        addField(QStringLiteral("total"));
        addField(QStringLiteral("intervalTime"));
        addIntervalNotes(body, QStringLiteral("单日下发次数"));
    }
    if (shown.contains(QStringLiteral("aliveTime"))) {
        addField(QStringLiteral("aliveTime"));
        addAliveNote(body);
    }
    body->addWidget(pushSwitch());
    if (shown.contains(QStringLiteral("planStartDay"))) {
        if (_subject) {
            body->addWidget(planNote(
                QStringLiteral("* 用户入组时间 ") +
                    framework::formatDate(QDateTime::fromMSecsSinceEpoch(_subject->baseTime)),
                kit.orange));
        }
        addField(QStringLiteral("planStartDay"));
        addStartDayNote(body);
        if (shown.contains(QStringLiteral("planEndDay"))) {
            addField(QStringLiteral("planEndDay"));
            addEndDayNote(body);
        }
    }
    return box;
}

QWidget* ScheduleConfigSubEditView::buildBottom() {
    auto* bar = new QWidget(this);
    bar->setFixedHeight(40);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const qint64 status = _model.status;
    _updateButton = nullptr;
    _statusButton = nullptr;
    if (status >= -1 && status <= 1) {
        _updateButton = new QPushButton(QStringLiteral("更新"), bar);
        _updateButton->setDefault(true);
        _updateButton->setEnabled(!_busy);
        connect(_updateButton, &QPushButton::clicked, this, [this] { save(); });
        row->addWidget(_updateButton);
    }
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("任务状态："), bar));
    _statusLabel = new QLabel(planStatusLabel(status), bar);
    _statusLabel->setStyleSheet(
        QStringLiteral("color: %1;").arg(subjectStatusColor(status).name()));
    row->addWidget(_statusLabel);
    if (status == 0 || status == 2 || status == 3) {
        const qint64 next = status == 0 ? 1 : 0;
        _statusButton = new QPushButton(
            status == 0 ? QStringLiteral("启动计划") : QStringLiteral("重新开始"), bar);
        _statusButton->setEnabled(!_busy);
        connect(_statusButton, &QPushButton::clicked, this, [this, next] { confirmStatus(next); });
        row->addWidget(_statusButton);
    }
    return bar;
}

void ScheduleConfigSubEditView::save() {
    if (_busy) return;
    const std::optional<PushRuleModel::Confirm> confirm = checkedSave();
    if (!confirm) return;
    _busy = true;
    rebuild();
    framework::bindTo(
        this,
        settled(_research->taskScheduleUpdate(framework::json::dump(confirm->request)),
                QStringLiteral("保存配置失败 ")),
        [this](const std::optional<bool>& done) {
            _busy = false;
            if (done) {
                framework::Application::toast(QStringLiteral("保存成功"));
                initData();
            }
            rebuild();
        },
        QStringLiteral("保存计划"));
}

void ScheduleConfigSubEditView::confirmStatus(qint64 status) {
    if (_busy) return;
    const bool start = status == 1;
    _busy = true;
    rebuild();
    framework::bindTo(
        this,
        Global::showConfirm(
            start ? QStringLiteral("启动计划之前请先确定您的修改是否保存,确定启动计划吗?")
                  : QStringLiteral("重新开始任务之后可以修改任务配置，已经送达的任务无法撤回，"
                                   "确定要重新开始任务吗？"),
            {}, {}, QStringLiteral("确认"), framework::DialogType::error,
            QStringLiteral("操作提示")),
        [this, status, start](const std::optional<bool>& confirmed) {
            if (confirmed != true) {
                _busy = false;
                rebuild();
                return;
            }
            framework::bindTo(
                this,
                settled(_research->taskScheduleStatusChange(_planId, status),
                        start ? QStringLiteral("启动失败 ") : QStringLiteral("重新开始失败 ")),
                [this, start](const std::optional<bool>& done) {
                    _busy = false;
                    if (done) {
                        framework::Application::toast(start ? QStringLiteral("启动成功")
                                                            : QStringLiteral("重置成功"));
                        initData();
                    }
                    rebuild();
                },
                QStringLiteral("改变计划状态"));
        },
        QStringLiteral("改变计划状态"));
}

QAbstractButton* ScheduleConfigSubEditView::primaryButton() const { return _updateButton; }

}  // namespace client
