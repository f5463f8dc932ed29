#include "chat/widgets/card/matrix/matrix_breath_widget.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadialGradient>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "chat/chat_logging.h"
#include "chat/widgets/card/breathing_controller.h"
#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/research_theme.h"

namespace chat {

namespace {

constexpr double kDisc = 120;

// The canvas: countdown box, scaled disc with its dot ring, unscaled disc, phase text.
class BreathCanvas : public QWidget {
public:
    BreathCanvas(const BreathingController& controller, const models::BreathNodeData& node,
                 const qint64& remaining, QWidget* parent)
        : QWidget(parent), _controller(controller), _node(node), _remaining(remaining) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int screenWidth = screen ? screen->geometry().width() : 1280;
        setFixedHeight(int(std::min(screenWidth * 0.46, 220.0)));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto& kit = framework::AppTheme::tokens().kit;
        const bool guided = !_node.steps.isEmpty();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (guided) p.setClipRect(rect());
        const QPointF centre = QRectF(rect()).center();

        const auto disc = [&](double size) { return paintBreathingDisc(p, centre, size, guided); };

        const double scaled = kDisc * (guided ? _controller.scale() : 1.0);
        paintDottedProgress(p, disc(scaled), _controller.progress(),
                            DottedProgressVariant::matrixView);
        disc(kDisc);

        QFont phase = font();
        phase.setPixelSize(24);
        phase.setBold(true);
        p.setFont(phase);
        if (guided) {
            p.setPen(QColor(255, 255, 255, int(255 * 0.54)));
            p.drawText(rect(), Qt::AlignCenter,
                       _controller.currentPhaseText(_controller.currentStepPrefix()));
        } else {
            p.setPen(kit.green);
            p.drawText(rect(), Qt::AlignCenter, QStringLiteral("自然呼吸"));
        }

        paintBreathingClock(p, rect(), MatrixBreathWidget::timeString(_remaining));
    }

private:
    const BreathingController& _controller;
    const models::BreathNodeData& _node;
    const qint64& _remaining;
};

QToolButton* roundButton(const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(60, 60);
    button->setIconSize(QSize(36, 36));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // The button's own sheet draws it, so the theme's ring round a focused button is its own.
    button->setStyleSheet(
        QStringLiteral("QToolButton { border-radius: 30px; } QToolButton:focus { %1 }")
            .arg(framework::focusRingBorder(framework::AppTheme::tokens())));
    return button;
}

}  // namespace

MatrixBreathWidget::MatrixBreathWidget(models::BreathNodeData node,
                                       models::CategoryItemData* answerItem, QWidget* parent)
    : QWidget(parent), _node(std::move(node)), _answerItem(answerItem) {
    _controlHandle =
        framework::Application::on(framework::EventType::breathCtrlDisable,
                                   [this](const QVariant& payload) { onControlEvent(payload); });
    _controller = new BreathingController(this);
    _controller->initialize(_node.steps);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _canvas = new BreathCanvas(*_controller, _node, _remainingSeconds, this);
    column->addWidget(_canvas);
    connect(_controller, &BreathingController::changed, _canvas, qOverload<>(&QWidget::update));

    _controls = new QWidget(this);
    auto* row = new QHBoxLayout(_controls);
    row->setSpacing(30);
    row->addStretch();
    _play = roundButton(QStringLiteral("matrixBreathPlay"), _controls);
    _pause = roundButton(QStringLiteral("matrixBreathPause"), _controls);
    _stop = roundButton(QStringLiteral("matrixBreathStop"), _controls);
    for (QToolButton* button : {_play, _pause, _stop}) row->addWidget(button);
    row->addStretch();
    column->addWidget(_controls);
    connect(_play, &QToolButton::clicked, this, &MatrixBreathWidget::play);
    connect(_pause, &QToolButton::clicked, this, &MatrixBreathWidget::pause);
    connect(_stop, &QToolButton::clicked, this, &MatrixBreathWidget::stop);
    connect(_controller, &BreathingController::changed, this, &MatrixBreathWidget::refreshButtons);
    refreshButtons();

    QTimer::singleShot(0, this, [this] {
        framework::Application::emit(framework::EventType::breathCardLoaded, true);
        _remainingSeconds = _node.seconds;
        _canvas->update();
    });
}

MatrixBreathWidget::~MatrixBreathWidget() {
    framework::Application::off(framework::EventType::breathCtrlDisable, _controlHandle);
}

QString MatrixBreathWidget::timeString(qint64 seconds) {
    const auto pad = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return pad(seconds / 60) + u':' + pad(seconds % 60);
}

bool MatrixBreathWidget::timerRunning() const { return _timer != nullptr; }

void MatrixBreathWidget::play() {
    if (_controller->isPlaying()) return;
    if (!_timer) {
        startTimer();
    } else {
        _paused = false;
    }
    _controller->startBreathing();
    refreshButtons();
}

void MatrixBreathWidget::pause() {
    if (!_controller->isPlaying()) return;
    _paused = true;
    _controller->pauseBreathing();
    refreshButtons();
}

void MatrixBreathWidget::stop() {
    _paused = false;
    delete _timer;
    _timer = nullptr;
    _remainingSeconds = _node.seconds;
    _controller->resetBreathing();
    _canvas->update();
    refreshButtons();
}

void MatrixBreathWidget::onControlEvent(const QVariant& payload) {
    if (payload.typeId() != QMetaType::Bool) return;
    _controlsEnabled = !payload.toBool();
    _controls->setVisible(_controlsEnabled);
    // Handing the controls back or over leaves a running exercise as it is.
    if (_controlsEnabled) return;
    qCDebug(lcChat) << "开始呼吸";
    if (_controller->isPlaying()) return;
    _paused = false;
    startTimer();
    if (!_node.steps.isEmpty()) _controller->startBreathing();
    refreshButtons();
}

void MatrixBreathWidget::startTimer() {
    delete _timer;
    _timer = new QTimer(this);
    _timer->setInterval(1000);
    connect(_timer, &QTimer::timeout, this, &MatrixBreathWidget::tick);
    _timer->start();
}

void MatrixBreathWidget::tick() {
    if (_paused) return;
    _remainingSeconds -= 1;
    if (_remainingSeconds <= 0) {
        _timer->deleteLater();
        _timer = nullptr;
    }
    _canvas->update();
    if (_answerItem) _answerItem->value = framework::Json(_node.seconds - _remainingSeconds);
}

void MatrixBreathWidget::refreshButtons() {
    const QColor main = framework::AppColors::mainColor();
    const QColor grey = framework::AppTheme::tokens().kit.grey;
    const bool playing = _controller->isPlaying();
    _play->setIcon(framework::kitIcon(QStringLiteral("play"), playing ? grey : main, 36));
    _pause->setIcon(framework::kitIcon(QStringLiteral("pause"), playing ? main : grey, 36));
    _stop->setIcon(
        framework::kitIcon(QStringLiteral("stop"), framework::AppTheme::tokens().kit.red, 36));
}

}  // namespace chat
