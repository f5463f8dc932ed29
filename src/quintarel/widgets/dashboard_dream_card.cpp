#include "quintarel/widgets/dashboard_dream_card.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/text_colour.h"
#include "quintarel/services/dream/auto_dream_store.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "quintarel/widgets/murn_time_texts.h"
#include "quintarel/widgets/setting/murn_settings_dialog.h"
#include "quintarel/widgets/setting/widgets/dream_status_look.h"

namespace quintarel {

namespace {

const QColor kDreamCardGreen = QColor::fromRgba(0xFF4CAF50);
const QColor kDreamCardGrey = QColor::fromRgba(0xFF9E9E9E);

QLabel* dreamCardChip(QWidget* parent) {
    QLabel* chip = hubPill(QString(), kDreamCardGrey, 0.08, 12, 600, 10, parent);
    return chip;
}

}  // namespace

DashboardDreamCard::DashboardDreamCard(std::shared_ptr<AutoDreamStore> dream,
                                       std::shared_ptr<MurnSettingsDialog> settings,
                                       QWidget* parent)
    : QWidget(parent), _dream(std::move(dream)), _settings(std::move(settings)) {
    setObjectName(QStringLiteral("dashboardDreamCard"));
    if (!_dream) {
        setVisible(false);
        setFixedHeight(0);
        return;
    }
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#dashboardDreamCard{background:white;border:1px solid #E5E7EB;border-radius:12px;}"));
    const QColor main = framework::AppColors::mainColor();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 10);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(hubIconTile({QStringLiteral("bedtime"), main}, 36, 20, 8, 0.08, this));
    top->addWidget(
        hubText(QStringLiteral("Auto Dream"), 14, QColor::fromRgba(0xFF212121), 600, this));
    top->addStretch(1);
    _spinner = new framework::CircularSpinner(16, main, this);
    top->addWidget(_spinner);
    _start = new QPushButton(QStringLiteral("立即整理"), this);
    _start->setObjectName(QStringLiteral("dreamCardStart"));
    _start->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;"
                                         "border-radius:8px;padding:6px 14px;}"
                                         "QPushButton:disabled{background:#BDBDBD;}")
                              .arg(main.name()));
    connect(_start, &QPushButton::clicked, this, [this] {
        framework::bindTo(
            this, _dream->generateNow(), [] {}, QStringLiteral("DashboardDreamCard: generateNow"));
    });
    top->addWidget(_start);
    column->addLayout(top);

    _enabled = hubText(QString(), 12, kDreamCardGreen, 400, this);
    _enabled->setObjectName(QStringLiteral("dreamCardEnabled"));
    column->addWidget(_enabled);

    auto* chips = new QWidget(this);
    auto* flow = new framework::FlowLayout(8, 8, chips);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    flow->setContentsMargins(0, 0, 0, 0);
    _status = dreamCardChip(chips);
    _status->setObjectName(QStringLiteral("dreamCardStatus"));
    _plan = dreamCardChip(chips);
    _plan->setObjectName(QStringLiteral("dreamCardPlan"));
    _completed = dreamCardChip(chips);
    _completed->setObjectName(QStringLiteral("dreamCardCompleted"));
    flow->addWidget(_status);
    flow->addWidget(_plan);
    flow->addWidget(_completed);
    column->addWidget(chips);

    _progress = new QProgressBar(this);
    _progress->setObjectName(QStringLiteral("dreamCardProgress"));
    _progress->setTextVisible(false);
    _progress->setFixedHeight(4);
    _progress->setStyleSheet(QStringLiteral("QProgressBar{background:#EEEEEE;border:none;}"
                                            "QProgressBar::chunk{background:%1;}")
                                 .arg(main.name()));
    column->addWidget(_progress);

    _message = hubText(QString(), 12, QColor::fromRgba(0xFF616161), 400, this);
    _message->setObjectName(QStringLiteral("dreamCardMessage"));
    _message->setWordWrap(true);
    column->addWidget(_message);

    auto* bottom = new QHBoxLayout;
    _settingsButton = new QPushButton(QStringLiteral("管理设置"), this);
    _settingsButton->setObjectName(QStringLiteral("dreamCardSettings"));
    _settingsButton->setFlat(true);
    _settingsButton->setIcon(framework::kitIcon(QStringLiteral("tune"), main, 16));
    _settingsButton->setStyleSheet(
        QStringLiteral("QPushButton{color:%1;border:none;}").arg(main.name()));
    _settingsButton->setEnabled(_settings != nullptr);
    connect(_settingsButton, &QPushButton::clicked, this, [this] {
        if (_settings) _settings->show(this);
    });
    bottom->addWidget(_settingsButton);
    bottom->addStretch(1);
    _candidates = hubText(QString(), 12, kDreamCardGrey, 400, this);
    _candidates->setObjectName(QStringLiteral("dreamCardCandidates"));
    bottom->addWidget(_candidates);
    column->addLayout(bottom);

    AutoDreamStore* store = _dream.get();
    for (auto signal :
         {&AutoDreamStore::statusChanged, &AutoDreamStore::progressChanged,
          &AutoDreamStore::messageChanged, &AutoDreamStore::enabledChanged,
          &AutoDreamStore::triggerTimesChanged, &AutoDreamStore::lastCompletedAtChanged,
          &AutoDreamStore::cardCandidatesChanged, &AutoDreamStore::outputCandidatesChanged})
        connect(store, signal, this, &DashboardDreamCard::refresh);
    refresh();
}

void DashboardDreamCard::refresh() {
    const QColor main = framework::AppColors::mainColor();
    const bool running = _dream->isRunning();
    _start->setEnabled(!running);
    _start->setIcon(running ? QIcon() : framework::kitIcon(QStringLiteral("play"), Qt::white, 16));
    _spinner->setVisible(running);

    const bool enabled = _dream->enabled();
    _enabled->setText(enabled ? QStringLiteral("已开启") : QStringLiteral("已关闭"));
    framework::setTextColour(_enabled, enabled ? kDreamCardGreen : kDreamCardGrey);

    const DreamStatusLook look = dreamStatusLook(_dream->status());
    setHubPill(_status, look.label, look.color, 0.08, 12, 600, 10);
    setHubPill(_plan, QStringLiteral("计划 ") + _dream->triggerTimes().join(QStringLiteral(" / ")),
               main, 0.08, 12, 600, 10);
    const std::optional<QDateTime>& completed = _dream->lastCompletedAt();
    _completed->setVisible(completed.has_value());
    if (completed)
        setHubPill(_completed,
                   QStringLiteral("完成于 ") +
                       murnDreamCompletionTime(*completed, QDateTime::currentDateTime()),
                   kDreamCardGreen, 0.08, 12, 600, 10);

    _progress->setVisible(running);
    if (_dream->progress() > 0) {
        _progress->setRange(0, 1000);
        _progress->setValue(int(std::clamp(_dream->progress(), 0.0, 1.0) * 1000));
    } else {
        _progress->setRange(0, 0);
    }

    const std::optional<QString>& message = _dream->message();
    _message->setVisible(message && !message->isEmpty());
    _message->setText(message.value_or(QString()));

    _candidates->setVisible(_dream->hasOutputCandidates());
    _candidates->setText(QStringLiteral("有 ") + QString::number(_dream->cardCandidates().size()) +
                         QStringLiteral(" 个卡片候选"));
}

}  // namespace quintarel
