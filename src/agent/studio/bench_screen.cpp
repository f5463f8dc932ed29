#include "agent/studio/bench_screen.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include "agent/studio/resource_screen.h"
#include "framework/config/application.h"
#include "framework/constants/code_labels.h"
#include "framework/platform/focus_place.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/agent_api.h"
#include "models/api/resource_api.h"
#include "models/api/task_api.h"
#include "models/api/template_api.h"

namespace agent {

namespace {

bool publishable(const models::StudioAgent& agent) {
    static const qint64 kTypes[] = {1, 2, 3, 6, 7, 8, 10};
    return !agent.official &&
           std::find(std::begin(kTypes), std::end(kTypes), agent.type) != std::end(kTypes);
}

QPushButton* toggle(const QString& text, bool on, QWidget* parent, const char* name) {
    auto* button =
        new QPushButton((on ? QStringLiteral("◉ ") : QStringLiteral("○ ")) + text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(true);
    return button;
}

QWidget* card(const QString& title, QWidget* parent, QVBoxLayout** body) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("benchCard"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#benchCard{background:white;border-radius:10px;}"));
    auto* column = new QVBoxLayout(box);
    if (!title.isEmpty()) {
        auto* heading = new QLabel(title, box);
        heading->setStyleSheet(QStringLiteral("font-weight:bold;font-size:15px;"));
        column->addWidget(heading);
    }
    *body = column;
    return box;
}

// A 300-wide choice card: the name in green, a round pick toggle when `onPick` is given, a
// divider and the description in grey.
QWidget* pickCard(const QString& title, const QString& description, bool selected, const char* name,
                  std::function<void()> onPick, QWidget* parent) {
    auto* item = new QWidget(parent);
    item->setFixedWidth(300);
    auto* column = new QVBoxLayout(item);
    auto* head = new QHBoxLayout;
    auto* label = new QLabel(title, item);
    label->setStyleSheet(QStringLiteral("color:#4CAF50;font-weight:bold;"));
    head->addWidget(label, 1);
    if (onPick) {
        QPushButton* pick = toggle({}, selected, item, name);
        QObject::connect(pick, &QPushButton::clicked, item, std::move(onPick));
        head->addWidget(pick);
    }
    column->addLayout(head);
    auto* text = new QLabel(description, item);
    text->setStyleSheet(QStringLiteral("color:#9E9E9E;"));
    column->addWidget(text);
    return item;
}

}  // namespace

const QList<QPair<qint64, QString>>& BenchScreen::intervalChoices() {
    constexpr qint64 kMinute = 60000;
    constexpr qint64 kHour = 60 * kMinute;
    constexpr qint64 kDay = 24 * kHour;
    static const QList<QPair<qint64, QString>> kChoices = {
        {0, "无"},
        {5 * kMinute, "5分钟"},
        {30 * kMinute, "30分钟"},
        {kHour, "1小时"},
        {2 * kHour, "2小时"},
        {3 * kHour, "3小时"},
        {4 * kHour, "4小时"},
        {5 * kHour, "5小时"},
        {6 * kHour, "6小时"},
        {12 * kHour, "12小时"},
        {kDay, "1天"},
        {2 * kDay, "2天"},
        {3 * kDay, "3天"},
        {4 * kDay, "4天"},
        {5 * kDay, "5天"},
        {6 * kDay, "6天"},
        {7 * kDay, "1周"},
        {14 * kDay, "2周"},
        {21 * kDay, "3周"},
        {28 * kDay, "1个月"},
        {56 * kDay, "2个月"},
        {84 * kDay, "3个月"},
    };
    return kChoices;
}

BenchScreen::BenchScreen(qint64 agentId, Services services, BenchViewer viewer, QWidget* parent)
    : QWidget(parent),
      _agentId(agentId),
      _services(std::move(services)),
      _viewer(std::move(viewer)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _appBar = new framework::PageAppBar(QStringLiteral("智能体详情"), {}, this);
    _appBar->showBackWhenPoppable();
    outer->addWidget(_appBar);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    outer->addLayout(body, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    _column = new QVBoxLayout(content);
    scroll->setWidget(content);
    body->addWidget(scroll);
    rebuild();
}

bool BenchScreen::canControl() const {
    return _agent && _viewer.canControl && _viewer.canControl(_agent->userId);
}

void BenchScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_loaded) return;
    _loaded = true;
    QTimer::singleShot(0, this, &BenchScreen::load);
}

void BenchScreen::load() {
    framework::bindTo(
        this, _services.agentApi->queryStudioAgent(_agentId),
        [this](models::StudioAgent agent) {
            _agent = agent;
            _appBar->title()->setText(agent.name);
            _templateId = agent.templateId;
            _timerId = agent.timerId > 0 ? agent.timerId : -1;
            _intervalTime = agent.intervalTime > 0 ? agent.intervalTime : 0;
            _triggerKeys = agent.triggers.value_or(QString());
            rebuild();
            refreshRes();
            framework::bindTo(
                this,
                _services.templateApi->queryStudioTemplatesByType(
                    agent.projectId, _services.productLine, agent.type),
                [this](QList<models::StudioTemplate> templates) {
                    _templates = std::move(templates);
                    rebuild();
                },
                QStringLiteral("bench templates"));
            if (agent.type != models::StudioAgent::kScheduledType) return;
            framework::bindTo(
                this, _services.taskApi->queryTaskTimerList(),
                [this](QList<models::TaskTimer> timers) {
                    _timers = std::move(timers);
                    rebuild();
                },
                QStringLiteral("bench timers"));
            framework::bindTo(
                this, _services.taskApi->queryTaskTriggerList(),
                [this](QList<models::TaskTrigger> triggers) {
                    // Split without trimming: "a, b" selects only "a".
                    const QStringList keys = _triggerKeys.isEmpty()
                                                 ? QStringList()
                                                 : _triggerKeys.split(QLatin1Char(','));
                    for (models::TaskTrigger& t : triggers) t.selected = keys.contains(t.key);
                    _triggers = std::move(triggers);
                    rebuild();
                },
                QStringLiteral("bench triggers"));
        },
        QStringLiteral("bench agent"));
}

void BenchScreen::refreshRes() {
    framework::bindTo(
        this, _services.resourceApi->queryStudioResources(_agentId),
        [this](QList<models::StudioResource> resources) {
            _resources = std::move(resources);
            rebuild();
        },
        QStringLiteral("bench resources"));
}

namespace {

// Whether a change went through; a failure is reported by the client.
QCoro::Task<bool> changeSucceeded(QCoro::Task<models::StudioAgent> call) {
    try {
        co_await std::move(call);
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

}  // namespace

void BenchScreen::applyOrRevert(QCoro::Task<models::StudioAgent> call, QString done,
                                std::function<void()> revert) {
    framework::bindTo(
        this, changeSucceeded(std::move(call)),
        [this, done, revert = std::move(revert)](bool ok) {
            if (ok) {
                framework::Application::toast(done);
                return;
            }
            revert();
            rebuild();
        },
        QStringLiteral("bench change"));
}

void BenchScreen::chooseTimer(qint64 timerId) {
    const qint64 before = _timerId;
    _timerId = timerId;
    rebuild();
    applyOrRevert(_services.agentApi->updateStudioAgentTask(_agentId, timerId),
                  QStringLiteral("智能体关联任务已更新"), [this, before] { _timerId = before; });
}

void BenchScreen::chooseInterval(qint64 intervalMs) {
    const qint64 before = _intervalTime;
    _intervalTime = intervalMs;
    rebuild();
    applyOrRevert(_services.agentApi->updateStudioAgentInterval(_agentId, intervalMs),
                  QStringLiteral("智能体时间间隔已更新"),
                  [this, before] { _intervalTime = before; });
}

void BenchScreen::toggleTrigger(int index) {
    if (index < 0 || index >= _triggers.size()) return;
    const QList<models::TaskTrigger> before = _triggers;
    _triggers[index].selected = !_triggers[index].selected;
    rebuild();
    updateTriggers(before);
}

void BenchScreen::updateTriggers(QList<models::TaskTrigger> before) {
    QStringList keys;
    for (const models::TaskTrigger& t : std::as_const(_triggers)) {
        if (t.selected) keys.append(t.key);
    }
    applyOrRevert(
        _services.agentApi->updateStudioAgentTriggers(_agentId, keys.join(QLatin1Char(','))),
        QStringLiteral("智能体触发器已更新"),
        [this, before = std::move(before)] { _triggers = before; });
}

void BenchScreen::showResources() {
    auto* title = new QWidget;
    auto* head = new QHBoxLayout(title);
    head->addWidget(new QLabel(QStringLiteral("资源库"), title), 1);
    auto* close = new QPushButton(QStringLiteral("✕"), title);
    close->setObjectName(QStringLiteral("benchResourceClose"));
    head->addWidget(close);
    auto* dialog = new framework::CommonAlertDialog(
        new ResourceScreen({_services.itemConfigApi, _services.resourceApi}, _agentId, _resources,
                           _services.productLine),
        {}, title, window());
    dialog->setObjectName(QStringLiteral("benchResourceDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDismissible(false);
    dialog->setLayerIfWindowShown();
    dialog->panel()->setMinimumSize(window()->width(), window()->height() * 8 / 10);
    connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->pop(); });
    connect(dialog, &QDialog::finished, this, [this] { refreshRes(); });
    dialog->open();
}

void BenchScreen::rebuild() {
    QList<QWidget*> old;
    for (int i = 0; i < _column->count(); ++i) {
        if (QWidget* w = _column->itemAt(i)->widget()) old.append(w);
    }
    const framework::FocusPlace focus = framework::FocusPlace::among(old);
    while (QLayoutItem* item = _column->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    if (!_agent) {
        _column->addStretch(1);
        return;
    }
    QList<QWidget*> cards{buildHeader()};
    if (_agent->type == models::StudioAgent::kScheduledType) cards.append(buildScheduledCard());
    cards.append(buildResourcesCard());
    cards.append(buildTemplatesCard());
    for (QWidget* card : std::as_const(cards)) _column->addWidget(card);
    _column->addStretch(1);
    focus.restore(cards);
}

QPushButton* BenchScreen::answeredToggle(
    const QString& label, bool on, QWidget* parent, const char* name,
    std::function<std::pair<QCoro::Task<models::StudioAgent>, std::function<void()>>()> change,
    QString done) {
    QPushButton* button = toggle(label, on, parent, name);
    connect(button, &QPushButton::clicked, this, [this, change = std::move(change), done] {
        auto [call, apply] = change();
        framework::bindTo(
            this, std::move(call),
            [this, apply = std::move(apply), done](models::StudioAgent) {
                apply();
                rebuild();
                framework::Application::toast(done);
            },
            QStringLiteral("bench toggle"));
    });
    return button;
}

QWidget* BenchScreen::buildHeader() {
    QVBoxLayout* body = nullptr;
    QWidget* box = card({}, nullptr, &body);
    auto* row = new QHBoxLayout;
    auto* name = new QLabel(_agent->name, box);
    name->setObjectName(QStringLiteral("benchName"));
    name->setStyleSheet(QStringLiteral("color:#438AFF;font-size:18px;font-weight:bold;"));
    row->addWidget(name, 1);
    if (publishable(*_agent)) {
        // The entry toggle has no client yet.
        row->addWidget(toggle(QStringLiteral("入口已关闭"), false, box, "benchEntry"));
        if (canControl()) {
            const bool published = _agent->status == 1;
            QPushButton* publish = answeredToggle(
                published ? QStringLiteral("入口已公开") : QStringLiteral("入口未公开"), published,
                box, "benchPublish",
                [this] {
                    const qint64 next = _agent->status != 1 ? 1 : 0;
                    return std::pair{
                        _services.agentApi->updateStudioAgentStatus(_agentId, next),
                        std::function<void()>([this, next] { _agent->status = next; })};
                },
                QStringLiteral("智能体状态已更新"));
            row->addWidget(publish);
        }
        if (_viewer.isAdmin && _agent->status == 1) {
            QPushButton* review = answeredToggle(
                _agent->review ? QStringLiteral("审核通过") : QStringLiteral("审核未公开"),
                _agent->review, box, "benchReview",
                [this] {
                    const qint64 next = _agent->review ? 0 : 1;
                    return std::pair{
                        _services.agentApi->reviewStudioAgent(_agentId, next),
                        std::function<void()>([this, next] { _agent->review = next == 1; })};
                },
                QStringLiteral("智能体审核状态已更新"));
            row->addWidget(review);
        }
    }
    body->addLayout(row);
    auto* description =
        new QLabel(_agent->description + QStringLiteral("  ") + _agent->createTimeStr(), box);
    description->setStyleSheet(QStringLiteral("color:#9E9E9E;font-size:16px;"));
    description->setWordWrap(true);
    body->addWidget(description);
    return box;
}

QWidget* BenchScreen::buildScheduledCard() {
    QVBoxLayout* body = nullptr;
    QWidget* box = card(canControl() ? QStringLiteral("开放订阅") : QString(), nullptr, &body);
    if (canControl()) {
        QPushButton* subscribe = answeredToggle(
            _agent->subscribe ? QStringLiteral("支持用户订阅") : QStringLiteral("用户订阅未开放"),
            _agent->subscribe, box, "benchSubscribe",
            [this] {
                const qint64 next = _agent->subscribe ? 0 : 1;
                return std::pair{
                    _services.agentApi->updateStudioAgentSubscribe(_agentId, next),
                    std::function<void()>([this, next] { _agent->subscribe = next == 1; })};
            },
            QStringLiteral("智能体订阅状态已更新"));
        body->addWidget(subscribe, 0, Qt::AlignLeft);
        if (!_timers.isEmpty()) {
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(QStringLiteral("定时器："), box));
            auto* timers = new QComboBox(box);
            timers->setObjectName(QStringLiteral("benchTimer"));
            timers->addItem(QStringLiteral("未关联定时器"), qint64(-1));
            for (const models::TaskTimer& t : std::as_const(_timers)) timers->addItem(t.name, t.id);
            timers->setCurrentIndex(timers->findData(_timerId));
            connect(timers, &QComboBox::activated, this, [this, timers](int index) {
                chooseTimer(timers->itemData(index).toLongLong());
            });
            row->addWidget(timers);
            row->addWidget(new QLabel(QStringLiteral("间隔时间："), box));
            auto* intervals = new QComboBox(box);
            intervals->setObjectName(QStringLiteral("benchInterval"));
            for (const auto& [ms, label] : intervalChoices()) intervals->addItem(label, ms);
            intervals->setCurrentIndex(intervals->findData(_intervalTime));
            connect(intervals, &QComboBox::activated, this, [this, intervals](int index) {
                chooseInterval(intervals->itemData(index).toLongLong());
            });
            row->addWidget(intervals);
            row->addStretch(1);
            body->addLayout(row);
        }
    }
    body->addWidget(new QLabel(QStringLiteral("触发器："), box));
    auto* triggers = new QHBoxLayout;
    for (int i = 0; i < _triggers.size(); ++i) {
        const models::TaskTrigger& t = _triggers[i];
        std::function<void()> onPick;
        if (canControl()) onPick = [this, i] { toggleTrigger(i); };
        QWidget* item =
            pickCard(t.name, t.description, t.selected, "benchTrigger", std::move(onPick), box);
        triggers->addWidget(item);
    }
    triggers->addStretch(1);
    body->addLayout(triggers);
    return box;
}

QWidget* BenchScreen::buildResourcesCard() {
    QVBoxLayout* body = nullptr;
    QWidget* box = card(QStringLiteral("关联资源"), nullptr, &body);
    if (canControl()) {
        auto* add = new QPushButton(QStringLiteral("＋ 新增资源"), box);
        add->setObjectName(QStringLiteral("benchAddResource"));
        connect(add, &QPushButton::clicked, this, &BenchScreen::showResources);
        body->addWidget(add, 0, Qt::AlignLeft);
    }
    if (_resources.isEmpty()) {
        body->addWidget(new framework::Empty(QStringLiteral("暂无资源"), {true, 20}));
        return box;
    }
    auto* row = new QHBoxLayout;
    for (const models::StudioResource& r : std::as_const(_resources)) {
        auto* item = new QWidget(box);
        item->setObjectName(QStringLiteral("benchResource"));
        item->setFixedWidth(280);
        auto* column = new QVBoxLayout(item);
        auto* text = new QLabel(r.text, item);
        text->setStyleSheet(QStringLiteral("font-weight:bold;"));
        column->addWidget(text);
        column->addWidget(new QLabel(framework::FlowType::toName(static_cast<int>(r.flowType), 0) +
                                         QStringLiteral("  ") + QString::number(r.minutes) +
                                         QStringLiteral("分钟"),
                                     item));
        if (canControl()) {
            auto* remove = new QPushButton(QStringLiteral("移除"), item);
            remove->setObjectName(QStringLiteral("benchRemoveResource"));
            remove->setStyleSheet(QStringLiteral("color:rgba(244,67,54,200);"));
            connect(remove, &QPushButton::clicked, this, [this, id = r.id] {
                framework::ConfirmOptions options;
                options.dialogType = framework::DialogType::error;
                framework::bindTo(
                    this, framework::showConfirm(this, QStringLiteral("确定移除？"), options),
                    [this, id](std::optional<bool> answer) {
                        if (!answer.value_or(false)) return;
                        framework::bindTo(
                            this, _services.resourceApi->updateStudioResourceStatus(id),
                            [this](models::StudioResource) { refreshRes(); },
                            QStringLiteral("bench resource removal"));
                    },
                    QStringLiteral("bench resource question"));
            });
            column->addWidget(remove, 0, Qt::AlignRight);
        }
        row->addWidget(item);
    }
    row->addStretch(1);
    body->addLayout(row);
    return box;
}

QWidget* BenchScreen::buildTemplatesCard() {
    QVBoxLayout* body = nullptr;
    QWidget* box =
        card(_templates.isEmpty() ? QString() : QStringLiteral("选择模板"), nullptr, &body);
    if (_templates.isEmpty()) {
        body->addWidget(new framework::Empty(QStringLiteral("暂无模板"), {true, 20}));
        return box;
    }
    auto* row = new QHBoxLayout;
    for (const models::StudioTemplate& t : std::as_const(_templates)) {
        std::function<void()> onPick;
        if (canControl()) {
            onPick = [this, id = t.id] {
                framework::bindTo(
                    this, framework::showConfirmDel(this, QStringLiteral("确定变更模板？"), {}),
                    [this, id](std::optional<bool> answer) {
                        if (!answer.value_or(false)) return;
                        const qint64 next = id == _templateId ? -1 : id;
                        framework::bindTo(
                            this, _services.agentApi->updateStudioAgentTemplate(_agentId, next),
                            [this, next](models::StudioAgent) {
                                _templateId = next;
                                rebuild();
                                framework::Application::toast(QStringLiteral("模板已更新"));
                            },
                            QStringLiteral("bench template"));
                    },
                    QStringLiteral("bench template question"));
            };
        }
        QWidget* item = pickCard(t.name, t.description, t.id == _templateId, "benchTemplate",
                                 std::move(onPick), box);
        row->addWidget(item);
    }
    row->addStretch(1);
    body->addLayout(row);
    return box;
}

}  // namespace agent
