#include "chat/widgets/card/breath_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "chat/chat_logging.h"
#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/breathing_controller.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/dialogs.h"
#include "widgets/charts/core/chart_view.h"

namespace chat {

namespace {

constexpr qint64 kBreathNodeType = 140;
constexpr double kBreathDisc = 120;
// Real-time activity notifications are read up to byte 24.
constexpr int kActivityFrameLength = 25;
const QString kSyncProgress = QStringLiteral("bleSyncProcessNotify");

QString twoDigits(qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// The breathing stage: countdown, scaled disc with its dotted ring, the resting disc and the
// phase text; without stages the natural-breathing view.
class BreathCardCanvas : public QWidget {
public:
    BreathCardCanvas(const BreathCard& card, bool guided, QWidget* parent)
        : QWidget(parent), _card(card), _guided(guided) {
        setMinimumHeight(guided ? 360 : 260);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double width = std::min<double>(this->width(), 400);
        const QRectF stage((this->width() - width) / 2 + 10, 10, width - 20, height() - 20);
        const QPointF centre = stage.center();
        const BreathingController& controller = *_card.controller();
        const double scaled = kBreathDisc * (_guided ? controller.scale() : 1.0);
        paintDottedProgress(p, paintBreathingDisc(p, centre, scaled, _guided),
                            _guided ? controller.progress() : 0, DottedProgressVariant::breathCard);
        paintBreathingDisc(p, centre, kBreathDisc, _guided);
        QFont phase = font();
        phase.setPixelSize(24);
        phase.setBold(true);
        p.setFont(phase);
        if (_guided) {
            p.setPen(QColor(255, 255, 255, int(255 * 0.54)));
            p.drawText(QRectF(centre.x() - 100, centre.y() - 20, 200, 40), Qt::AlignCenter,
                       controller.currentPhaseText(controller.currentStepPrefix()));
        } else {
            p.setPen(framework::AppTheme::tokens().kit.green);
            p.drawText(QRectF(centre.x() - 100, centre.y() - 20, 200, 40), Qt::AlignCenter,
                       QStringLiteral("自然呼吸"));
        }
        paintBreathingClock(p, stage, _card.timeString());
    }

private:
    const BreathCard& _card;
    bool _guided;
};

QToolButton* breathButton(const QString& name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setFixedSize(60, 60);
    button->setIconSize(QSize(36, 36));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

widgets::LineChartData heartRateChartData(
    const QList<models::DwdDeviceRealtimeActivityData>& series) {
    QList<qint64> rates;
    for (const auto& reading : series) rates.append(reading.heartRate);
    const BreathHeartRateAxis axis = breathHeartRateAxis(rates);
    const QColor red(0xFF, 0x52, 0x52);  // the red accent
    widgets::LineChartData data;
    data.minX = axis.minX;
    data.maxX = axis.maxX;
    data.minY = axis.minY;
    data.maxY = axis.maxY;
    widgets::LineChartBarData line;
    for (int i = 0; i < rates.size(); ++i) line.spots.append(QPointF(i, double(rates[i])));
    line.color = red;
    line.width = 2;
    line.isCurved = true;
    line.showDots = false;
    QColor below = red;
    below.setAlphaF(0.3);
    line.gradientBelow = below;
    data.lines = {line};
    data.left.interval = axis.yInterval;
    data.left.reservedSize = 25;
    data.left.fontSize = 10;
    data.left.color = framework::AppTheme::tokens().kit.grey600;
    data.left.label = [](double value) { return QString::number(qRound64(value)); };
    data.bottom.interval = axis.xLabelInterval;
    data.bottom.reservedSize = 22;
    data.bottom.label = [](double) { return QString(); };
    data.grid.horizontalInterval = axis.yInterval;
    QColor border(0x9E, 0x9E, 0x9E);
    border.setAlphaF(0.3);
    data.border = {border, border, border, border};
    return data;
}

}  // namespace

BreathHeartRateAxis breathHeartRateAxis(const QList<qint64>& rates) {
    double maxHR = 120;
    double minHR = 0;
    if (!rates.isEmpty()) {
        maxHR = double(*std::max_element(rates.begin(), rates.end()));
        minHR = double(*std::min_element(rates.begin(), rates.end()));
    }
    const double count = rates.isEmpty() ? 10 : double(rates.size());
    const double pad = std::max((maxHR - minHR) * 0.2, 10.0);
    const double xPad = std::max(0.1 * count, 2.0);
    BreathHeartRateAxis axis;
    axis.xLabelInterval = std::max((count + xPad) / 5, 1.0);
    axis.minY = std::max(minHR - pad, 0.0);
    axis.maxY = maxHR + pad;
    if (axis.maxY - axis.minY > 30) {
        const double target = (axis.maxY - axis.minY) / 3;
        double best = 5;
        for (const double step : {5.0, 10.0, 15.0, 20.0, 25.0, 30.0, 40.0, 50.0}) {
            if (std::abs(step - target) <= std::abs(best - target)) best = step;
        }
        axis.yInterval = best;
        axis.minY = std::floor(axis.minY / best) * best;
        axis.maxY = std::ceil(axis.maxY / best) * best;
    }
    axis.minX = 0;
    axis.maxX = count + xPad;
    return axis;
}

BreathCard::BreathCard(models::BreathMessage message, std::shared_ptr<ChatMgr> chatMgr,
                       std::shared_ptr<BreathRing> ring, QWidget* parent)
    : QWidget(parent),
      _message(std::move(message)),
      _chatMgr(std::move(chatMgr)),
      _ring(std::move(ring)) {
    _ctrlListener =
        framework::Application::on(framework::EventType::breathCtrlDisable,
                                   [this](const QVariant& payload) { onCtrlDisable(payload); });
    mark(QStringLiteral("init breath"));
    _breathingController = new BreathingController(this);
    _breathingController->initialize(_message.info.steps);
    connect(_breathingController, &BreathingController::changed, this, &BreathCard::refresh);
    _timer.setInterval(1000);
    connect(&_timer, &QTimer::timeout, this, &BreathCard::tick);

    const bool guided = !_message.info.steps.isEmpty();
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(10, 0, 10, 0);
    _canvas = new BreathCardCanvas(*this, guided, body);
    bodyColumn->addWidget(_canvas, 1);
    _heartSection = new QWidget;
    _heartSection->setFixedHeight(115);
    auto* heartColumn = new QVBoxLayout(_heartSection);
    heartColumn->setContentsMargins(0, 0, 0, 0);
    heartColumn->setSpacing(5);
    auto* heartTitle = new QLabel(QStringLiteral("心率监测"));
    QFont titleFont = heartTitle->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    heartTitle->setFont(titleFont);
    heartColumn->addWidget(heartTitle, 0, Qt::AlignHCenter);
    _chart = new widgets::LineChartView(heartRateChartData({}));
    _chart->setTransitionDuration(150);
    _chart->setFixedHeight(80);
    heartColumn->addWidget(_chart);
    _heartSection->setVisible(false);
    bodyColumn->addWidget(_heartSection);

    auto* footer = new QWidget;
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(16, 0, 16, 0);
    footerColumn->setSpacing(0);
    _controlRow = new QWidget;
    auto* row = new QHBoxLayout(_controlRow);
    row->setSpacing(30);
    row->addStretch(1);
    _playButton = breathButton(QStringLiteral("breathPlay"));
    _pauseButton = breathButton(QStringLiteral("breathPause"));
    auto* stopButton = breathButton(QStringLiteral("breathStop"));
    stopButton->setIcon(
        framework::kitIcon(QStringLiteral("stop"), framework::AppTheme::tokens().kit.red, 36));
    for (QToolButton* button : {_playButton, _pauseButton, stopButton}) row->addWidget(button);
    row->addStretch(1);
    connect(_playButton, &QToolButton::clicked, this, &BreathCard::play);
    connect(_pauseButton, &QToolButton::clicked, this, &BreathCard::pause);
    connect(stopButton, &QToolButton::clicked, this, &BreathCard::stop);
    _controlRow->setVisible(guided);
    footerColumn->addWidget(_controlRow);
    footerColumn->addSpacing(20);
    QList<CardActionSpec> actions;
    if (_message.returnable) actions.append(CardActionSpec::backAction([this] { back(); }));
    actions.append(CardActionSpec::continueAction([this] { next(); }, QStringLiteral("下一步")));
    footerColumn->addWidget(new CardActionBar(actions, {}));

    CardStageOptions options;
    options.bodyScrollsItself = true;
    auto* stage = new CardStageContainer(CardStage::anchoredFooter, body, footer, options);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);
    refresh();
    QMetaObject::invokeMethod(this, &BreathCard::firstFrame, Qt::QueuedConnection);
}

BreathCard::~BreathCard() {
    mark(QStringLiteral("dispose breath"));
    const auto bound = _ring ? _ring->boundDevice() : std::nullopt;
    if (_ring && _ring->isLocal() && bound && bound->type == 1) _ring->setSuspended(false);
    if (_ring) {
        _ring->send(BreathRing::Request::stepOff);
        _ring->send(BreathRing::Request::heartRateOff);
    }
    framework::Application::off(framework::EventType::bleDeviceNotifyData, _notifyListener);
    framework::Application::off(framework::EventType::breathCtrlDisable, _ctrlListener);
    framework::Application::off(kSyncProgress, _syncListener);
    _timer.stop();
    closeMeasureDialog();
}

QString BreathCard::timeString() const {
    const qint64 seconds = ((_remainingSeconds % 60) + 60) % 60;
    return twoDigits(qint64(std::floor(_remainingSeconds / 60.0))) + QStringLiteral(":") +
           twoDigits(seconds);
}

void BreathCard::mark(const QString& text) {
    if (_chatMgr) _chatMgr->addLog(text, kBreathNodeType);
}

bool BreathCard::ringReady() const {
    if (!_ring || !_ring->isLocal()) return false;
    const auto bound = _ring->boundDevice();
    return bound && bound->type == 1 && _ring->ringConnected();
}

void BreathCard::firstFrame() {
    framework::Application::emit(framework::EventType::breathCardLoaded, true);
    _remainingSeconds = _message.info.seconds;
    refresh();
    const auto bound = _ring ? _ring->boundDevice() : std::nullopt;
    if (!bound || bound->type != 1) return;
    _notifyListener = framework::Application::on(
        framework::EventType::bleDeviceNotifyData,
        [this](const QVariant& payload) { onNotify(payload); }, true);
    _syncListener = framework::Application::on(
        kSyncProgress, [this](const QVariant& payload) { onSyncProgress(payload); }, true);
    _device = bound;
    qCDebug(lcChat) << "管理员需要连接的设备信息 (ring bound)";
    if (_ring->isLocal()) {
        qCDebug(lcChat) << "初始化连接并加载数据";
        _ring->connectRing(*bound);
        _ring->setSuspended(true);
    }
    _syncTotal = _ring->isLocal() ? 10 : 0;
    qCDebug(lcChat).noquote()
        << QStringLiteral("指环现在的数量 %1 总数量 %2").arg(_ring->syncedCount()).arg(_syncTotal);
}

void BreathCard::onCtrlDisable(const QVariant& payload) {
    if (payload.typeId() != QMetaType::Bool) return;
    _controlsEnabled = !payload.toBool();
    refresh();
    if (_controlsEnabled) return;
    qCDebug(lcChat) << "开始呼吸";
    if (_breathingController->isPlaying()) return;
    _paused = false;
    startTimer();
    if (!_message.info.steps.isEmpty()) _breathingController->startBreathing();
}

void BreathCard::play() {
    if (_breathingController->isPlaying() || _asking) return;
    if (_timer.isActive()) {
        _paused = false;
        mark(QStringLiteral("start breath"));
        _breathingController->startBreathing();
        return;
    }
    if (ringReady()) {
        _asking = true;
        framework::ConfirmOptions options;
        options.confirmButtonText = QStringLiteral("立即开启");
        options.cancelButtonText = QStringLiteral("暂不开启");
        framework::bindTo(
            this,
            framework::showConfirm(
                this, QStringLiteral("检测到您已佩戴智能监测指环，是否开启实时心率监测功能？"),
                options),
            [this](std::optional<bool> answer) {
                _asking = false;
                if (answer == true) {
                    startMeasurement();
                } else if (answer == false) {
                    startWithoutMeasuring();
                }
            },
            QStringLiteral("breath ring prompt"));
        return;
    }
    startTimer();
    mark(QStringLiteral("start breath"));
    _breathingController->startBreathing();
}

void BreathCard::startWithoutMeasuring() {
    if (_breathingController->isPlaying()) return;
    if (!_timer.isActive()) {
        startTimer();
    } else {
        _paused = false;
    }
    _breathingController->startBreathing();
}

void BreathCard::pause() {
    if (!_breathingController->isPlaying()) return;
    _paused = true;
    mark(QStringLiteral("pause breath"));
    _breathingController->pauseBreathing();
}

void BreathCard::stop() {
    measurementOff();
    _paused = false;
    _timer.stop();
    _remainingSeconds = _message.info.seconds;
    mark(QStringLiteral("stop breath"));
    _breathingController->resetBreathing();
    refresh();
}

void BreathCard::measurementOff() {
    _latest.reset();
    _measuring = false;
    if (_ring) {
        _ring->send(BreathRing::Request::stepOff);
        _ring->send(BreathRing::Request::heartRateOff);
    }
}

void BreathCard::startTimer() {
    _timer.stop();
    _timer.start();
}

void BreathCard::tick() {
    if (_paused) return;
    _remainingSeconds -= 1;
    if (_remainingSeconds > 0) {
        refresh();
        return;
    }
    measurementOff();
    _timer.stop();
    _remainingSeconds = _message.info.seconds;
    _breathingController->resetBreathing();
    refresh();
}

void BreathCard::startMeasurement() {
    if (!_ring || !_ring->isLocal() || !_ring->routedDeviceConnected()) {
        framework::Application::toast(QStringLiteral("请先连接设备"));
        return;
    }
    if (_syncing) {
        framework::Application::toast(QStringLiteral("数据同步中，请稍等"));
        return;
    }
    if (!_paused && !_measuring) {
        _measuring = true;
        _latest.reset();
        _heartRateSeries.clear();
        _ring->send(BreathRing::Request::stepOn);
        _ring->send(BreathRing::Request::heartRateOn);
        openMeasureDialog();
        return;
    }
    startWithoutMeasuring();
}

void BreathCard::openMeasureDialog() {
    auto* content = new QWidget;
    content->setFixedSize(500, 220);
    content->setStyleSheet(QStringLiteral("background:white; border-radius:16px;"));
    auto* stack = new QVBoxLayout(content);
    stack->addStretch(1);
    stack->addWidget(new framework::CircularSpinner(48), 0, Qt::AlignHCenter);
    auto* measuring = new QLabel(QStringLiteral("测量中"));
    QFont font = measuring->font();
    font.setPixelSize(16);
    measuring->setFont(font);
    stack->addWidget(measuring, 0, Qt::AlignHCenter);
    stack->addStretch(1);

    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    auto* titleText = new QLabel(QStringLiteral("呼吸监测启动中。"));
    QFont titleFont = titleText->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    titleText->setFont(titleFont);
    titleRow->addWidget(titleText, 1);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("breathMeasureClose"));
    close->setAutoRaise(true);
    close->setIcon(
        framework::kitIcon(QStringLiteral("close"), framework::AppTheme::tokens().kit.grey600, 24));
    close->setIconSize(QSize(24, 24));
    titleRow->addWidget(close);

    auto* dialog = new framework::CommonAlertDialog(content, {}, title, window());
    dialog->setDismissible(false);
    dialog->setLayerIfWindowShown();
    _measureDialog = dialog;
    connect(close, &QToolButton::clicked, this, [this] {
        if (_ring) {
            _ring->send(BreathRing::Request::stepOff);
            _ring->send(BreathRing::Request::heartRateOff);
        }
        closeMeasureDialog();
    });
    connect(dialog, &QDialog::finished, this, [] { qCDebug(lcChat) << "清空测量数据"; });
    dialog->open();
}

void BreathCard::closeMeasureDialog() {
    if (auto* dialog = _measureDialog.data()) {
        _measureDialog = nullptr;
        dialog->pop();
        dialog->deleteLater();
    }
}

void BreathCard::onNotify(const QVariant& payload) {
    if (payload.typeId() != QMetaType::QVariantList || !_ring) return;
    QByteArray frame;
    for (const QVariant& value : payload.toList()) {
        if (value.typeId() == QMetaType::QString) return;
        frame.append(char(quint8(value.toInt())));
    }
    if (frame.isEmpty() || !_ring->isActivityNotification(frame)) return;
    if (frame.size() < kActivityFrameLength) {
        qCDebug(lcChat) << "short real-time activity notification ignored:" << frame.size();
        return;
    }
    const auto reading = _ring->activity(frame, _device ? _device->id : 0);
    if (!reading) {
        qCWarning(lcChat) << "转换发生错误";
        return;
    }
    _latest = reading;
    if (reading->heartRate > 0) {
        qCDebug(lcChat) << "测量成功,停止接受";
        if (_heartRateSeries.isEmpty() && _measuring && !_breathingController->isPlaying()) {
            if (!_timer.isActive()) {
                startTimer();
            } else {
                _paused = false;
            }
            closeMeasureDialog();
            _breathingController->startBreathing();
        }
        if (_measuring) _heartRateSeries.append(*reading);
        refresh();
    }
    qCDebug(lcChat) << "实时计步数据: heartRate" << reading->heartRate << "step" << reading->step;
}

void BreathCard::onSyncProgress(const QVariant& payload) {
    qCDebug(lcChat).noquote() << QStringLiteral("同步进度变化 %1 总共需要同步的个数 %2")
                                     .arg(payload.toString())
                                     .arg(_syncTotal);
    _syncing = true;
    bool ok = false;
    const int step = payload.toInt(&ok);
    if (ok && payload.typeId() != QMetaType::QString && step == _syncTotal) _syncing = false;
}

void BreathCard::next() {
    if (_asking) return;
    const QString node = QString::number(models::answerNodeId(_message));
    auto send = [this, node] {
        mark(QStringLiteral("next breath"));
        if (_chatMgr)
            framework::fireAndForget(
                _chatMgr->userAction(QStringLiteral("trigger_next"), QString(), node, -1),
                QStringLiteral("breath next"));
    };
    if (_remainingSeconds <= 15) {
        send();
        return;
    }
    _asking = true;
    framework::ConfirmOptions options;
    options.confirmButtonText = QStringLiteral("结束呼吸");
    options.cancelButtonText = QStringLiteral("继续呼吸");
    framework::bindTo(
        this,
        framework::showConfirm(
            this, QStringLiteral("还剩 ") + timeString() + QStringLiteral("，确定要结束吗？"),
            options),
        [this, send](std::optional<bool> answer) {
            _asking = false;
            if (answer == true) send();
        },
        QStringLiteral("breath next"));
}

void BreathCard::back() {
    mark(QStringLiteral("back breath"));
    if (_chatMgr)
        framework::fireAndForget(
            _chatMgr->userAction(QStringLiteral("trigger_back"), QString(),
                                 QString::number(models::answerNodeId(_message)), -1),
            QStringLiteral("breath back"));
}

void BreathCard::refresh() {
    const QColor main = framework::AppColors::mainColor();
    const QColor grey = framework::AppTheme::tokens().kit.grey;
    const bool playing = _breathingController->isPlaying();
    _playButton->setIcon(framework::kitIcon(QStringLiteral("play"), playing ? grey : main, 36));
    _pauseButton->setIcon(framework::kitIcon(QStringLiteral("pause"), playing ? main : grey, 36));
    _controlRow->setVisible(!_message.info.steps.isEmpty() && _controlsEnabled);
    const bool ready = ringReady() && !_message.info.steps.isEmpty();
    _heartSection->setVisible(ready);
    if (ready) _chart->setData(heartRateChartData(_heartRateSeries));
    _canvas->update();
}

}  // namespace chat
