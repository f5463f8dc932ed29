#include "client/features/project/schedule/group_node_config_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "client/data/research_api.h"
#include "client/features/common/global.h"
#include "client/features/common/settled.h"
#include "client/features/project/schedule/plan_editor_parts.h"
#include "client/features/project/schedule/push_plan_actions.h"
#include "client/features/project/schedule/push_plan_card.h"
#include "framework/config/application.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/masonry_grid.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/paginator.h"
#include "framework/platform/router.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/back_arrow_button.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/form_text_field.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/subject_api.h"
#include "research/widgets/research_cards.h"

namespace client {

namespace {

constexpr qint64 kSubjectPageSize = 20;

}  // namespace

GroupNodeConfigWidget::GroupNodeConfigWidget(GroupNodeConfigInputs inputs,
                                             std::shared_ptr<ResearchApi> researchApi,
                                             std::shared_ptr<models::SubjectApi> subjectApi,
                                             QWidget* parent)
    : PlanEditorBase(PushRuleModel::Variant::groupPlan,
                     {QStringLiteral("total"), QStringLiteral("intervalTime"),
                      QStringLiteral("aliveTime"), QStringLiteral("planStartDay"),
                      QStringLiteral("planEndDay"), QStringLiteral("resetIntervalTime")},
                     parent),
      _in(std::move(inputs)),
      _research(std::move(researchApi)),
      _subjects(std::move(subjectApi)) {
    _model.groupId = _in.groupId;
    _model.jsonId = _in.jsonId;
    _model.nodeId = _in.navCategory.nodeId;
    qCDebug(lcSchedule).noquote() << QStringLiteral("权限: 执行: ") << _in.executePermission
                                  << QStringLiteral(" 编辑: ") << _in.editPermission;
    _root = new QVBoxLayout(this);
    _root->setContentsMargins(20, 0, 20, 0);
    auto* spinner = new framework::CircularSpinner(36, {}, this);
    spinner->setObjectName(QStringLiteral("loadingIndicator"));
    _root->addWidget(spinner, 0, Qt::AlignCenter);
}

GroupNodeConfigWidget::~GroupNodeConfigWidget() = default;

void GroupNodeConfigWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_started) return;
    _started = true;
    // After the first frame.
    QTimer::singleShot(0, this, [this] { initData(); });
}

void GroupNodeConfigWidget::initData(bool showStartDialog) {
    framework::bindTo(
        this,
        settled(_research->queryTaskSchedule(_in.groupId, _in.jsonId, _in.navCategory.nodeId),
                QStringLiteral("加载内容出现错误 ")),
        [this, showStartDialog](
            const std::optional<std::optional<research::TaskScheduleQueryRes>>& answer) {
            if (answer) {
                applyLoaded(_model.formatInitVal(*answer, _form != nullptr));
                if (_model.planId != 0 && showStartDialog) {
                    framework::bindTo(
                        this,
                        Global::showConfirm(QStringLiteral("是否现在启动计划:【") +
                                                startTypeLabel(_model.startType) +
                                                QStringLiteral("】?"),
                                            {}),
                        [this](const std::optional<bool>& confirmed) {
                            if (confirmed == true) {
                                changeStatus(1, QStringLiteral("启动成功"),
                                             QStringLiteral("启动失败 "));
                            }
                        },
                        QStringLiteral("启动提示"));
                }
            }
            _loading = false;
            rebuild();
        },
        QStringLiteral("加载计划"));
}

void GroupNodeConfigWidget::rebuild() {
    const auto& kit = framework::AppTheme::tokens().kit;
    if (!_form) {
        // The frame: head row, the scrolling form, the footer and the bottom blank.
        while (QLayoutItem* item = _root->takeAt(0)) {
            if (item->widget()) item->widget()->deleteLater();
            delete item;
        }
        auto* head = new QHBoxLayout();
        head->addWidget(new framework::BackArrowButton(this));
        head->addWidget(planSectionTitle(_in.navCategory.text, 18));
        head->addStretch(1);
        auto* close = new framework::IconTextButton(
            [this] {
                if (_in.closeAction) {
                    _in.closeAction();
                } else if (auto* router = framework::Router::of(this); router && router->canPop()) {
                    router->pop();
                }
            },
            _in.closeIcon, _in.closeLabel,
            {.mainAxisSize = framework::MainAxisSize::min, .mainColor = kit.red}, this);
        close->setObjectName(QStringLiteral("closeButton"));
        head->addWidget(close);
        _root->addLayout(head);
        _scroll = new QScrollArea(this);
        _scroll->setWidgetResizable(true);
        _scroll->setFrameShape(QFrame::NoFrame);
        _form = new framework::FormBuilder();
        new QVBoxLayout(_form);
        _scroll->setWidget(_form);
        _root->addWidget(_scroll, 1);
        auto* footer = new QWidget(this);
        footer->setObjectName(QStringLiteral("footer"));
        footer->setFixedHeight(40);
        new QHBoxLayout(footer);
        footer->layout()->setContentsMargins(0, 0, 0, 0);
        _root->addWidget(footer);
        _root->addSpacing(_in.bottomPadding);
    }
    const int scrolled = _scroll->verticalScrollBar()->value();
    if (_content) {
        _content->hide();
        _content->deleteLater();
    }
    _liveCheck = nullptr;
    _content = new QWidget(_form);
    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (QWidget* section : {buildSubjects(), buildResources(), buildRange(), buildCompletion(),
                             buildTimes(), buildCycle(), buildStart(), buildPush()}) {
        if (section) column->addWidget(section);
    }
    column->addStretch(1);
    _form->layout()->addWidget(_content);

    auto* footer = findChild<QWidget*>(QStringLiteral("footer"), Qt::FindDirectChildrenOnly);
    auto* row = static_cast<QHBoxLayout*>(footer->layout());
    while (QLayoutItem* item = row->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    _saveButton = nullptr;
    _startButton = nullptr;
    row->addStretch(1);
    const qint64 status = _model.status;
    if (status >= -1 && status <= 1 && _in.editPermission) {
        _saveButton = new QPushButton(
            _model.planId != 0 ? QStringLiteral("更新") : QStringLiteral("保存"), footer);
        _saveButton->setDefault(true);
        _saveButton->setEnabled(!_busy);
        connect(_saveButton, &QPushButton::clicked, this, [this] { save(); });
        row->addWidget(_saveButton);
    }
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("执行状态："), footer));
    _statusLabel = new QLabel(planStatusLabel(status), footer);
    _statusLabel->setStyleSheet(QStringLiteral("color: %1;").arg(planStatusColour(status).name()));
    row->addWidget(_statusLabel);
    if (_in.executePermission && (status == 0 || status == 2 || status == 3)) {
        const bool start = status == 0;
        _startButton = new QPushButton(
            start ? QStringLiteral("启动计划") : QStringLiteral("重新启动"), footer);
        _startButton->setEnabled(!_busy);
        connect(_startButton, &QPushButton::clicked, this,
                [this, start] { start ? confirmStart() : confirmRestart(); });
        row->addWidget(_startButton);
    }
    QTimer::singleShot(0, _scroll, [scroll = _scroll, scrolled] {
        scroll->verticalScrollBar()->setValue(scrolled);
    });
    Q_EMIT rebuilt();
}

QWidget* GroupNodeConfigWidget::buildSubjects() {
    QVBoxLayout* body = nullptr;
    QWidget* box = planSection(&body);
    auto* head = new QHBoxLayout();
    QString title = QStringLiteral("下发对象：") + _in.groupName + QStringLiteral(" ");
    if (_subjectPage) title += QStringLiteral("(%1人)").arg(_subjectPage->total());
    _subjectsTitle = planSectionTitle(title);
    head->addWidget(_subjectsTitle);
    head->addStretch(1);
    auto* toggle = new QPushButton(_subjectsOpen ? QStringLiteral("收起") : QStringLiteral("展开"));
    toggle->setObjectName(QStringLiteral("subjectsToggle"));
    connect(toggle, &QPushButton::clicked, this, [this] {
        _subjectsOpen = !_subjectsOpen;
        if (_subjectsOpen) {
            _subjectPageIndex = 0;
            refreshSubjectPage(1);
        }
        rebuild();
    });
    head->addWidget(toggle);
    body->addLayout(head);
    box->setMinimumHeight(50);
    box->setMaximumHeight(280);
    if (!_subjectsOpen) return box;
    if (!_subjectPage || _subjectPage->isEmpty()) {
        body->addWidget(new framework::Empty(QStringLiteral("暂无被试"), {.paddingTop = 10}));
        return box;
    }
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* grid = new QWidget();
    auto* masonry = new framework::MasonryGrid(320, 15, grid);
    for (const models::UserSubject& subject : *_subjectPage->result) {
        masonry->addWidget(new research::SubjectCard(subject, {}, {.actionText = "详情"}));
    }
    scroll->setWidget(grid);
    body->addWidget(scroll, 1);
    auto* pages = new framework::Paginator();
    pages->setTotal(_subjectPage->total(), kSubjectPageSize);
    pages->setCurrentPage(_subjectPageIndex);
    connect(pages, &framework::Paginator::pageChanged, this, [this](int index) {
        _subjectPageIndex = index;
        refreshSubjectPage(index + 1);
    });
    body->addWidget(pages);
    return box;
}

void GroupNodeConfigWidget::refreshSubjectPage(qint64 page) {
    framework::bindTo(
        this,
        settled(_subjects->querySubjectPage(page, _in.groupId, {.size = kSubjectPageSize}),
                QStringLiteral("查询被试出错 ")),
        [this](const std::optional<framework::PageResult<models::UserSubject>>& answer) {
            if (!answer) return;
            _subjectPage = *answer;
            rebuild();
        },
        QStringLiteral("查询被试"));
}

QWidget* GroupNodeConfigWidget::buildResources() {
    QVBoxLayout* body = nullptr;
    QWidget* box = planSection(&body);
    auto* head = new QHBoxLayout();
    head->addWidget(planSectionTitle(QStringLiteral("下发资源：") + _in.navCategory.text +
                                     QStringLiteral(" (%1个)").arg(_in.navCategory.list.size())));
    head->addStretch(1);
    auto* toggle =
        new QPushButton(_resourcesOpen ? QStringLiteral("收起") : QStringLiteral("展开"));
    toggle->setObjectName(QStringLiteral("resourcesToggle"));
    connect(toggle, &QPushButton::clicked, this, [this] {
        _resourcesOpen = !_resourcesOpen;
        rebuild();
    });
    head->addWidget(toggle);
    body->addLayout(head);
    box->setMinimumHeight(50);
    box->setMaximumHeight(220);
    if (_resourcesOpen) body->addWidget(planResources(_in.navCategory, 350), 1);
    return box;
}

QWidget* GroupNodeConfigWidget::buildRange() {
    QVBoxLayout* body = nullptr;
    QWidget* box = planSection(&body);
    auto* row = new QHBoxLayout();
    row->addWidget(planSectionTitle(QStringLiteral("下发日期总区间")));
    auto* range = new QLabel(planRangeText(_model.rangeStart, _model.rangeEnd));
    range->setObjectName(QStringLiteral("rangeText"));
    row->addWidget(range);
    row->addStretch(1);
    auto* pick = new QPushButton(QStringLiteral("选择日期"));
    connect(pick, &QPushButton::clicked, this, [this] { pickRange(_in.endTime); });
    row->addWidget(pick);
    body->addLayout(row);
    return box;
}

QWidget* GroupNodeConfigWidget::buildCompletion() {
    QVBoxLayout* body = nullptr;
    QWidget* box = planSection(&body);
    auto* row = new QHBoxLayout();
    row->addWidget(planSectionTitle(QStringLiteral("任务完成类型")));
    row->addWidget(planChips({{1, QStringLiteral("单次任务")}, {2, QStringLiteral("循环任务")}},
                             _model.executeType, [this](qint64 type) {
                                 _model.executeType = type;
                                 rebuild();
                             }));
    body->addLayout(row);
    const QColor orange = framework::AppTheme::tokens().kit.orange;
    body->addWidget(
        planNote(QStringLiteral("* 单次任务: 一次完成，过期作废；每天可多次下发。"), orange));
    body->addWidget(
        planNote(QStringLiteral("* 循环任务: 不断循环，多次完成，不会过期，常驻首页；仅下发一次。"),
                 orange));
    return box;
}

QWidget* GroupNodeConfigWidget::buildTimes() {
    QVBoxLayout* body = nullptr;
    QWidget* box = planSection(&body);
    auto* head = new QHBoxLayout();
    head->addWidget(planSectionTitle(
        QStringLiteral("24H") +
        (_model.timeType == 1 ? QStringLiteral("【随机】") : QStringLiteral("【固定】")) +
        QStringLiteral("下发策略")));
    if (_model.executeType == 1 && _model.timeType == 1) {
        _liveCheck = new QLabel();
        _liveCheck->setObjectName(QStringLiteral("liveCheck"));
        head->addWidget(_liveCheck);
        updateLiveCheck();
    }
    head->addStretch(1);
    head->addWidget(planChips({{1, QStringLiteral("随机时间")}, {2, QStringLiteral("固定时间")}},
                              _model.timeType, [this](qint64 type) { switchTimeType(type); }));
    body->addLayout(head);
    addDailyTimes(body, QStringLiteral("  24H下发开始时间"), QStringLiteral("  24H下发结束时间"),
                  QStringLiteral("选择开始时间"), QStringLiteral("选择结束时间"));
    if (_model.executeType == 1 && _model.timeType == 1) {
        body->addWidget(planNumberField({QStringLiteral("total"), QStringLiteral("24H下发次数"), 1},
                                        QStringLiteral("请输入任务的下发次数"),
                                        _controllers.value(QStringLiteral("total"))));
        body->addWidget(
            planNumberField({QStringLiteral("intervalTime"), QStringLiteral("间隔时长(分)"), 0},
                            QStringLiteral("请输入任务下发的最小间隔时间"),
                            _controllers.value(QStringLiteral("intervalTime"))));
        addIntervalNotes(body, QStringLiteral("24H下发次数"));
    }
    if (_model.executeType == 1) {
        body->addWidget(
            planNumberField({QStringLiteral("aliveTime"), QStringLiteral("有效时间(分)"), 1},
                            QStringLiteral("请输入任务的有效时间"),
                            _controllers.value(QStringLiteral("aliveTime"))));
        addAliveNote(body);
    }
    return box;
}

void GroupNodeConfigWidget::updateLiveCheck() {
    if (!_liveCheck) return;
    _liveCheck->setText(QStringLiteral("- ") + _model.calculateTime());
    _liveCheck->setStyleSheet(QStringLiteral("color: %1;").arg(_model.getTimeColor().name()));
}

QWidget* GroupNodeConfigWidget::buildCycle() {
    if (_model.executeType != 1) return nullptr;
    const auto& kit = framework::AppTheme::tokens().kit;
    QVBoxLayout* body = nullptr;
    QWidget* box = planSection(&body);
    auto* head = new QHBoxLayout();
    head->addWidget(planSectionTitle(QStringLiteral("计划循环周期")));
    head->addWidget(planChips(
        {{1, QStringLiteral("按天")}, {2, QStringLiteral("按月")}, {3, QStringLiteral("按年")}},
        _model.cycleUnit, [this](qint64 unit) {
            _model.cycleUnit = unit;
            rebuild();
        }));
    body->addLayout(head);
    body->addWidget(planNote(QStringLiteral("* 以支持每天任务、每周/7天任务、每月任务等，重置后，"
                                            "按以上规则重新开始执行"),
                             kit.orange));
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(QStringLiteral("每")));
    auto* field = planNumberField({QStringLiteral("resetIntervalTime"), QString(), 0},
                                  QStringLiteral("请输入间隔时间"),
                                  _controllers.value(QStringLiteral("resetIntervalTime")));
    field->setFixedWidth(200);
    row->addWidget(field);
    row->addWidget(new QLabel(cycleUnitWord(_model.cycleUnit) + QStringLiteral("循环")));
    row->addStretch(1);
    body->addLayout(row);
    return box;
}

QWidget* GroupNodeConfigWidget::buildStart() {
    const auto& kit = framework::AppTheme::tokens().kit;
    QVBoxLayout* body = nullptr;
    QWidget* box = planSection(&body);
    auto* head = new QHBoxLayout();
    head->addWidget(planSectionTitle(QStringLiteral("下发起始配置")));
    head->addWidget(planChips(
        {{1, QStringLiteral("同组统一日期始发")}, {3, QStringLiteral("按被试入组时间始发")}},
        _model.startType, [this](qint64 type) {
            if (auto refused = _model.setStartType(type)) framework::Application::toast(*refused);
            rebuild();
        }));
    body->addLayout(head);
    body->addWidget(planNote(QStringLiteral("* 请谨慎选择，该选项不支持修改。"), kit.red));
    body->addWidget(planNote(
        QStringLiteral(
            "* 同组统一日期始发: 问卷在同一天下发给组内被试，下发次数和每次下发的时间区间相同"
            "（例：都在9：00-12：00间下发），但下发时间点随机。\n"
            "* 按被试入组时间始发: 根据不同被试的入组时间，下发问卷。个性化配置可在“计划“栏"
            "的”被试计划“中修改。"),
        kit.orange));
    if (_model.startType == 3) {
        body->addWidget(planNumberField(
            {QStringLiteral("planStartDay"), QStringLiteral("第几天开始下发(天)"), 1},
            QStringLiteral("请输入进组第几天开始下发该编排任务"),
            _controllers.value(QStringLiteral("planStartDay"))));
        addStartDayNote(body);
        if (_model.executeType == 1) {
            body->addWidget(planNumberField(
                {QStringLiteral("planEndDay"), QStringLiteral("到第几天结束下发(天)"), 1},
                QStringLiteral("请输入进组第几天结束下发该编排任务"),
                _controllers.value(QStringLiteral("planEndDay"))));
            addEndDayNote(body);
        }
    }
    return box;
}

QWidget* GroupNodeConfigWidget::buildPush() {
    QVBoxLayout* body = nullptr;
    QWidget* box = planSection(&body);
    body->addWidget(pushSwitch());
    return box;
}

void GroupNodeConfigWidget::save() {
    if (_busy) return;
    const std::optional<PushRuleModel::Confirm> confirm = checkedSave();
    if (!confirm) return;
    _busy = true;
    rebuild();
    const bool create = _model.planId == 0;
    framework::Json request = confirm->request;
    framework::bindTo(
        this,
        Global::showConfirm(confirm->message, {}, {}, QStringLiteral("确定"),
                            framework::DialogType::warning),
        [this, request, create](const std::optional<bool>& confirmed) {
            if (confirmed == true) {
                send(request, create);
                return;
            }
            _busy = false;
            rebuild();
        },
        QStringLiteral("保存计划"));
}

void GroupNodeConfigWidget::send(framework::Json request, bool create) {
    const QString body = framework::json::dump(request);
    framework::bindTo(
        this,
        settled(create ? _research->taskScheduleCreate(body) : _research->taskScheduleUpdate(body),
                create ? QStringLiteral("添加配置失败 ") : QStringLiteral("更新配置失败 ")),
        [this, create](const std::optional<bool>& done) {
            _busy = false;
            if (done) {
                framework::Application::toast(create ? QStringLiteral("保存成功")
                                                     : QStringLiteral("更新成功"));
                initData(create);
            }
            rebuild();
        },
        QStringLiteral("保存计划"));
}

void GroupNodeConfigWidget::confirmStart() {
    if (_busy) return;
    _busy = true;
    rebuild();
    framework::bindTo(
        this,
        Global::showConfirm(QStringLiteral("启动计划之前请先确定您的修改是否保存,确定启动计划吗?"),
                            {}, {}, QStringLiteral("确认"), framework::DialogType::warning,
                            QStringLiteral("操作提示")),
        [this](const std::optional<bool>& confirmed) {
            _busy = false;
            if (confirmed == true) {
                changeStatus(1, QStringLiteral("启动成功"), QStringLiteral("启动失败 "));
            } else {
                rebuild();
            }
        },
        QStringLiteral("启动计划"));
}

void GroupNodeConfigWidget::confirmRestart() {
    if (_busy) return;
    qCDebug(lcSchedule).noquote() << QStringLiteral("任务ID: ") << _model.planId;
    _busy = true;
    rebuild();
    framework::bindTo(
        this,
        Global::showConfirm(PushPlanActions::restartQuestion(), {}, {}, QStringLiteral("确认"),
                            framework::DialogType::warning, QStringLiteral("操作提示")),
        [this](const std::optional<bool>& confirmed) {
            _busy = false;
            if (confirmed == true) {
                changeStatus(0, QStringLiteral("重新启动成功"), QStringLiteral("重新启动失败 "));
            } else {
                rebuild();
            }
        },
        QStringLiteral("重新启动"));
}

void GroupNodeConfigWidget::changeStatus(qint64 status, QString success, QString failure) {
    _busy = true;
    rebuild();
    framework::bindTo(
        this, settled(_research->taskScheduleStatusChange(_model.planId, status), failure),
        [this, success](const std::optional<bool>& done) {
            _busy = false;
            if (done) {
                framework::Application::toast(success);
                initData();
            }
            rebuild();
        },
        failure);
}

QAbstractButton* GroupNodeConfigWidget::primaryButton() const { return _saveButton; }

}  // namespace client
