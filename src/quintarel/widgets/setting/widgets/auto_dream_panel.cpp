#include "quintarel/widgets/setting/widgets/auto_dream_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "framework/core/errors.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/time_of_day_picker.h"
#include "framework/platform/toast_overlay.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/buttons.h"
#include "quintarel/services/dream/auto_dream_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/setting/widgets/dream_status_look.h"
#include "quintarel/widgets/snack_bar/murn_snack_bar.h"

namespace quintarel {

namespace {

// The controls of `root` that Tab reaches, in the order it reaches them.
QList<QWidget*> dreamTabStops(QWidget* root) {
    QList<QWidget*> stops;
    for (QWidget* w = root->nextInFocusChain(); w != root; w = w->nextInFocusChain()) {
        if (root->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(root))
            stops.append(w);
    }
    return stops;
}

// A control's name with its parent's: the remove marks of the time chips share one name.
QString dreamStopName(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return (parent ? parent->objectName() : QString()) + u'/' + w->objectName();
}

// Whether `root` holds the control of that name, shown but disabled for now.
bool dreamBusyStop(QWidget* root, const QString& name) {
    const QList<QWidget*> controls = root->findChildren<QWidget*>();
    return std::any_of(controls.cbegin(), controls.cend(), [&](const QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) && !w->isEnabled() && w->isVisibleTo(root) &&
               dreamStopName(w) == name;
    });
}

const QColor kDreamBrandBlue(0xFF438AFFu);
const QColor kDreamGreen(0xFF4CAF50u);
const QColor kDreamGrey(0xFF9E9E9Eu);
const QColor kDreamDarkText(0xFF333333u);
const QStringList kDefaultTriggerTimes{QStringLiteral("06:00"), QStringLiteral("20:00")};
constexpr int kDreamLabelColumn = 72;

QString dreamPhaseLabel(AutoDreamPhase phase) {
    switch (phase) {
        case AutoDreamPhase::preflight:
            return QStringLiteral("预检");
        case AutoDreamPhase::replay:
            return QStringLiteral("回放");
        case AutoDreamPhase::filter:
            return QStringLiteral("筛选");
        case AutoDreamPhase::abstracting:
            return QStringLiteral("抽象");
        case AutoDreamPhase::merging:
            return QStringLiteral("合并");
        case AutoDreamPhase::forgetting:
            return QStringLiteral("遗忘");
        case AutoDreamPhase::actionizing:
            return QStringLiteral("行动化");
        case AutoDreamPhase::materializing:
            return QStringLiteral("内容化");
        case AutoDreamPhase::persisting:
            return QStringLiteral("落盘");
        case AutoDreamPhase::completed:
            return QStringLiteral("已完成");
        case AutoDreamPhase::interrupted:
            return QStringLiteral("已中断");
        case AutoDreamPhase::failed:
            return QStringLiteral("失败");
    }
    return {};
}

QString dreamDateTimeText(const QDateTime& at) {
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString dreamShortHash(const QString& hash) {
    if (hash.size() <= 12) return hash;
    return hash.left(6) + QStringLiteral("…") + hash.right(4);
}

QString dreamTimeOfDayText(QTime time) { return time.toString(QStringLiteral("HH:mm")); }

QLabel* dreamSectionTitle(const QString& text) {
    auto* title = new QLabel(text);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600; color: #333333;"));
    return title;
}

QString dreamColorCss(const QColor& color) {
    return QStringLiteral("color: %1;").arg(color.name(QColor::HexRgb));
}

// A task that ends with the failure's text, or none when `action` succeeded.
QCoro::Task<std::optional<QString>> dreamFailureOf(QCoro::Task<> action) {
    try {
        co_await std::move(action);
    } catch (...) {
        co_return framework::errorText(std::current_exception());
    }
    co_return std::nullopt;
}

}  // namespace

AutoDreamPanel::AutoDreamPanel(std::shared_ptr<AutoDreamStore> store,
                               std::shared_ptr<MurnStore> murns, QWidget* parent)
    : QWidget(parent), _store(std::move(store)), _murnStore(std::move(murns)) {
    setObjectName(QStringLiteral("autoDreamPanel"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(_scroll);

    if (_store) {
        const auto follow = [this](auto signal) {
            connect(_store.get(), signal, this, &AutoDreamPanel::rebuild);
        };
        follow(&AutoDreamStore::statusChanged);
        follow(&AutoDreamStore::lastCompletedAtChanged);
        follow(&AutoDreamStore::lastPromptMessageChanged);
        follow(&AutoDreamStore::phaseCheckpointChanged);
        follow(&AutoDreamStore::lastManifestHashChanged);
        follow(&AutoDreamStore::enabledChanged);
        follow(&AutoDreamStore::isCloudSyncingChanged);
        follow(&AutoDreamStore::triggerTimesChanged);
        follow(&AutoDreamStore::cardCandidatesChanged);
        follow(&AutoDreamStore::formCandidatesChanged);
        follow(&AutoDreamStore::reportMaterialsChanged);
    }
    if (_murnStore) {
        connect(_murnStore.get(), &MurnStore::activeMurnChanged, this, &AutoDreamPanel::rebuild);
        connect(_murnStore.get(), &MurnStore::murnsChanged, this, &AutoDreamPanel::rebuild);
    }
    rebuild();
}

QWidget* AutoDreamPanel::content() const { return _scroll->widget(); }

void AutoDreamPanel::rebuild() {
    const int scrolled = _scroll->verticalScrollBar()->value();
    // The keyboard's place in the old column: its control by name, else by its position.
    QWidget* focused = QApplication::focusWidget();
    QWidget* before = _scroll->widget();
    const bool hadFocus = before && focused && before->isAncestorOf(focused);
    const bool waiting = !_focusAwaited.isEmpty() && focused == this;
    const QString focusedName =
        hadFocus ? dreamStopName(focused) : (waiting ? _focusAwaited : QString());
    const qsizetype focusedAt = hadFocus ? dreamTabStops(before).indexOf(focused) : -1;
    _focusAwaited.clear();
    // Deferred: the rebuild may run inside a handler of a widget of the old column.
    if (QWidget* old = _scroll->takeWidget()) old->deleteLater();
    QWidget* column = buildContent();
    _scroll->setWidget(column);
    _scroll->verticalScrollBar()->setValue(scrolled);
    if (focusedName.isEmpty()) return;
    const QList<QWidget*> stops = dreamTabStops(column);
    QWidget* next = nullptr;
    for (QWidget* stop : stops) {
        if (dreamStopName(stop) == focusedName) next = stop;
    }
    if (!next && dreamBusyStop(column, focusedName)) {
        // A control busy with its own action: the keyboard waits on the panel for it, where a
        // key press does nothing, instead of on a neighbour that a second press would set off.
        _focusAwaited = focusedName;
        setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!next && (stops.isEmpty() || focusedAt < 0)) return;
    if (!next) next = stops[std::clamp<qsizetype>(focusedAt, 0, stops.size() - 1)];
    next->setFocus(Qt::OtherFocusReason);
}

QWidget* AutoDreamPanel::buildContent() {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("autoDreamColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(dreamSectionTitle(QStringLiteral("自动整理")));
    if (!_store) {
        layout->addStretch(1);
        return column;
    }
    layout->addWidget(buildInfoCard());
    layout->addWidget(buildCloudRow());
    layout->addWidget(buildStatusRows());
    layout->addWidget(buildSwitchRow());
    layout->addWidget(dreamSectionTitle(QStringLiteral("触发时间")));
    layout->addWidget(buildTimeChips());
    layout->addWidget(dreamSectionTitle(QStringLiteral("输出")));
    layout->addWidget(buildOutputs());
    layout->addWidget(buildFooter());
    if (_murnStore) {
        if (const auto active = _murnStore->activeMurn()) {
            auto* line = new QLabel(QStringLiteral("当前激活助理：") + active->name);
            line->setObjectName(QStringLiteral("activeMurnLine"));
            line->setStyleSheet(QStringLiteral("font-size: 12px; color: #9E9E9E;"));
            layout->addWidget(line);
        }
    }
    layout->addStretch(1);
    return column;
}

QWidget* AutoDreamPanel::buildInfoCard() {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("dreamInfoCard"));
    card->setStyleSheet(
        QStringLiteral("QFrame#dreamInfoCard { background: #F5F8FF; border: 1px solid #E0E8F8; "
                       "border-radius: 12px; }"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);

    auto* moon = new QLabel;
    moon->setFixedSize(40, 40);
    moon->setAlignment(Qt::AlignCenter);
    moon->setStyleSheet(QStringLiteral("background: #E3EDFF; border-radius: 10px;"));
    moon->setPixmap(framework::kitIconPixmap(QStringLiteral("bedtime"), kDreamBrandBlue, 22,
                                             devicePixelRatioF()));
    row->addWidget(moon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new QLabel(QStringLiteral("Auto Dream"));
    title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600; color: #333333;"));
    auto* text = new QLabel(
        QStringLiteral("在用户启动或恢复 APP 后按计划运行，整理上次 Dream 之后的本地增量数据。"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 13px; color: #616161;"));
    texts->addWidget(title);
    texts->addWidget(text);
    row->addLayout(texts, 1);

    auto* trigger = new framework::IconTextButton(
        _triggering ? std::function<void()>() : [this] { _triggerNow(); }, QStringLiteral("play"),
        QStringLiteral("立即整理"),
        {.busy = _triggering,
         .iconSize = 18,
         .mainAxisSize = framework::MainAxisSize::min,
         .mainColor = kDreamBrandBlue});
    trigger->setObjectName(QStringLiteral("dreamTriggerNowCard"));
    row->addWidget(trigger, 0, Qt::AlignVCenter);
    return card;
}

QWidget* AutoDreamPanel::buildCloudRow() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const bool syncing = _store->isCloudSyncing();
    const auto cloudButton = [&](const QString& name, const QString& icon, const QString& text,
                                 bool busy, void (AutoDreamPanel::*handler)()) {
        auto* button = new framework::IconTextButton(
            syncing ? std::function<void()>() : [this, handler] { (this->*handler)(); }, icon, text,
            {.busy = busy, .iconSize = 18, .mainColor = kDreamBrandBlue});
        button->setObjectName(name);
        row->addWidget(button, 1);
    };
    cloudButton(QStringLiteral("dreamRestoreFromCloud"), QStringLiteral("cloud_download"),
                QStringLiteral("从云端恢复"), syncing, &AutoDreamPanel::_restoreFromCloud);
    cloudButton(QStringLiteral("dreamPushToCloud"), QStringLiteral("cloud_upload"),
                QStringLiteral("同步到云端"), false, &AutoDreamPanel::_pushToCloud);
    return box;
}

QWidget* AutoDreamPanel::buildStatusRows() {
    auto* box = new QWidget;
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    const auto addRow = [&](const QString& label, const QString& value, const QColor& color) {
        auto* line = new QHBoxLayout;
        auto* name = new QLabel(label);
        name->setFixedWidth(kDreamLabelColumn);
        name->setStyleSheet(QStringLiteral("font-size: 13px; color: #9E9E9E;"));
        auto* shown = new QLabel(value);
        shown->setObjectName(QStringLiteral("dreamRow:") + label);
        shown->setWordWrap(true);
        shown->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600; ") +
                             dreamColorCss(color));
        line->addWidget(name, 0, Qt::AlignTop);
        line->addWidget(shown, 1);
        rows->addLayout(line);
    };

    const DreamStatusLook look = dreamStatusLook(_store->status());
    addRow(QStringLiteral("状态"), look.label, look.color);
    if (_store->enabled()) {
        addRow(QStringLiteral("模式"), QStringLiteral("已开启"), kDreamGreen);
    } else {
        addRow(QStringLiteral("模式"), QStringLiteral("已关闭"), kDreamGrey);
    }
    if (const auto& completed = _store->lastCompletedAt()) {
        addRow(QStringLiteral("上次完成"), dreamDateTimeText(*completed), kDreamDarkText);
    }
    if (const auto& prompt = _store->lastPromptMessage(); prompt && !prompt->isEmpty()) {
        addRow(QStringLiteral("提示"), *prompt, kDreamDarkText);
    }
    if (const auto& checkpoint = _store->phaseCheckpoint()) {
        addRow(QStringLiteral("阶段"), dreamPhaseLabel(checkpoint->phase), kDreamDarkText);
        addRow(QStringLiteral("阶段时间"), dreamDateTimeText(checkpoint->updatedAt),
               kDreamDarkText);
        if (checkpoint->note && !checkpoint->note->isEmpty()) {
            addRow(QStringLiteral("阶段说明"), *checkpoint->note, kDreamDarkText);
        }
    }
    if (const auto& hash = _store->lastManifestHash(); hash && !hash->isEmpty()) {
        addRow(QStringLiteral("Manifest"), dreamShortHash(*hash), kDreamDarkText);
    }
    return box;
}

QWidget* AutoDreamPanel::buildSwitchRow() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("启用自动整理"));
    title->setStyleSheet(QStringLiteral("font-size: 14px; color: #333333;"));
    auto* subtitle = new QLabel(QStringLiteral("开启后会在计划时间自动执行 Dream"));
    subtitle->setStyleSheet(QStringLiteral("font-size: 12px; color: #9E9E9E;"));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    auto* toggle = new QCheckBox;
    toggle->setObjectName(QStringLiteral("dreamEnabledSwitch"));
    toggle->setAccessibleName(QStringLiteral("启用自动整理"));
    toggle->setChecked(_store->enabled());
    connect(toggle, &QCheckBox::toggled, this, &AutoDreamPanel::_setEnabled);
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    return box;
}

QWidget* AutoDreamPanel::buildTimeChips() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("dreamTimeChips"));
    auto* flow = new framework::FlowLayout(8, 8, box);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setRunAlignment(Qt::AlignLeft);
    const QStringList& times = _store->triggerTimes();
    const bool removable = times.size() >= 2;
    const QString chipCss = QStringLiteral(
        "background: #F0F4FF; border: 1px solid #D6E2FF; border-radius: 14px; color: #333333; "
        "font-size: 13px; padding: 4px 10px;");
    for (const QString& time : times) {
        auto* chip = new QFrame;
        chip->setObjectName(QStringLiteral("dreamTimeChip:") + time);
        chip->setStyleSheet(QStringLiteral("QFrame { ") + chipCss + QStringLiteral(" }"));
        auto* line = new QHBoxLayout(chip);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(2);
        auto* label = new QLabel(time);
        label->setStyleSheet(QStringLiteral("border: none; padding: 0;"));
        line->addWidget(label);
        if (removable) {
            auto* remove = new QToolButton;
            remove->setObjectName(QStringLiteral("dreamRemoveTime"));
            remove->setAccessibleName(QStringLiteral("删除 ") + time);
            remove->setAutoRaise(true);
            // A bare mark would show no focus: a transparent edge that takes the theme's ring.
            remove->setStyleSheet(
                QStringLiteral("QToolButton { border: 2px solid transparent; border-radius: 4px;"
                               " padding: 0; } QToolButton:focus { border-color: %1; }")
                    .arg(framework::AppTheme::tokens().focusRing.name(QColor::HexArgb)));
            remove->setIcon(framework::kitIcon(QStringLiteral("close"), kDreamGrey, 14));
            connect(remove, &QToolButton::clicked, this, [this, time] { _removeTime(time); });
            line->addWidget(remove);
        }
        flow->addWidget(chip);
    }
    const auto actionChip = [&](const QString& name, const QString& icon, const QString& text,
                                void (AutoDreamPanel::*handler)()) {
        auto* chip = new QPushButton(framework::kitIcon(icon, kDreamBrandBlue, 16), text);
        chip->setObjectName(name);
        chip->setStyleSheet(chipCss);
        connect(chip, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        flow->addWidget(chip);
    };
    actionChip(QStringLiteral("dreamAddTime"), QStringLiteral("add"), QStringLiteral("添加时间"),
               &AutoDreamPanel::_addTime);
    if (removable) {
        actionChip(QStringLiteral("dreamRestoreDefaultTimes"), QStringLiteral("restore"),
                   QStringLiteral("恢复默认"), &AutoDreamPanel::_restoreDefaultTimes);
    }
    return box;
}

QWidget* AutoDreamPanel::buildOutputs() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const auto addList = [&](const QString& name, const QString& title,
                             const QStringList& entries) {
        auto* list = new QWidget;
        list->setObjectName(name);
        auto* lines = new QVBoxLayout(list);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        auto* heading = new QLabel(title);
        heading->setStyleSheet(
            QStringLiteral("font-size: 14px; font-weight: 600; color: #333333;"));
        lines->addWidget(heading);
        if (entries.isEmpty()) {
            auto* none = new QLabel(QStringLiteral("暂无"));
            none->setObjectName(QStringLiteral("dreamOutputEmpty"));
            none->setStyleSheet(QStringLiteral("font-size: 13px; color: #9E9E9E;"));
            lines->addWidget(none);
        }
        for (const QString& entry : entries.mid(0, 3)) {
            auto* line = new framework::ElidedLabel(QStringLiteral("• ") + entry, 2);
            line->setObjectName(QStringLiteral("dreamOutputEntry"));
            line->setStyleSheet(QStringLiteral("font-size: 13px; color: #333333;"));
            lines->addWidget(line);
        }
        column->addWidget(list);
    };
    addList(QStringLiteral("dreamCardCandidates"), QStringLiteral("卡片候选"),
            _store->cardCandidates());
    addList(QStringLiteral("dreamFormCandidates"), QStringLiteral("表单候选"),
            _store->formCandidates());
    addList(QStringLiteral("dreamReportMaterials"), QStringLiteral("报告素材"),
            _store->reportMaterials());
    return box;
}

QWidget* AutoDreamPanel::buildFooter() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(12);
    auto* close = new QPushButton(framework::kitIcon(QStringLiteral("close"), kDreamDarkText, 18),
                                  QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("dreamClose"));
    connect(close, &QPushButton::clicked, this, &AutoDreamPanel::closeRequested);
    auto* trigger = new QPushButton(framework::kitIcon(QStringLiteral("bolt"), Qt::white, 18),
                                    QStringLiteral("立即整理"));
    trigger->setObjectName(QStringLiteral("dreamTriggerNow"));
    trigger->setStyleSheet(QStringLiteral(
        "QPushButton { background: #438AFF; color: white; border-radius: 8px; padding: 8px; }"
        "QPushButton:disabled { background: #B7CFFA; }"));
    trigger->setEnabled(!_triggering);
    connect(trigger, &QPushButton::clicked, this, &AutoDreamPanel::_triggerNow);
    row->addWidget(close, 1);
    row->addWidget(trigger, 1);
    return box;
}

void AutoDreamPanel::runAction(QCoro::Task<> action, bool* guard) {
    framework::bindTo(
        this, dreamFailureOf(std::move(action)),
        [this, guard](std::optional<QString> failure) {
            if (guard) {
                *guard = false;
                rebuild();
            }
            if (failure)
                showMurnSnackBar(this, *failure, false, framework::ToastCard::kAutoCloseMs);
        },
        QStringLiteral("AutoDreamPanel: action"));
}

void AutoDreamPanel::_triggerNow() {
    if (_triggering) return;
    _triggering = true;
    rebuild();
    runAction(_store->generateNow(), &_triggering);
}

void AutoDreamPanel::_restoreFromCloud() { runAction(_store->restoreFromCloud(), nullptr); }

void AutoDreamPanel::_pushToCloud() { runAction(_store->pushPendingToCloud(), nullptr); }

void AutoDreamPanel::_setEnabled(bool enabled) { runAction(_store->setEnabled(enabled), nullptr); }

void AutoDreamPanel::_addTime() {
    if (_savingTimes) return;
    framework::bindTo(
        this, framework::showTimeOfDayPicker(this, QTime(6, 0)),
        [this](std::optional<QTime> picked) {
            if (!picked || _savingTimes) return;
            const QString time = dreamTimeOfDayText(*picked);
            QStringList times = _store->triggerTimes();
            if (times.contains(time)) return;
            times.append(time);
            times.sort();
            _saveTimes(std::move(times));
        },
        QStringLiteral("AutoDreamPanel: time picker"));
}

void AutoDreamPanel::_removeTime(const QString& time) {
    if (_savingTimes) return;
    QStringList times = _store->triggerTimes();
    times.removeAll(time);
    if (times.isEmpty()) return;
    _saveTimes(std::move(times));
}

void AutoDreamPanel::_restoreDefaultTimes() {
    if (_savingTimes) return;
    _saveTimes(kDefaultTriggerTimes);
}

void AutoDreamPanel::_saveTimes(QStringList times) {
    _savingTimes = true;
    runAction(_store->setTriggerTimes(std::move(times)), &_savingTimes);
}

}  // namespace quintarel
