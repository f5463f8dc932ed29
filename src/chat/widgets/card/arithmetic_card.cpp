#include "chat/widgets/card/arithmetic_card.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/card_side_effects.h"
#include "chat/widgets/card/sub_widgets/arithmetic_process_indicator.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/button_row_focus.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/percent_ring.h"
#include "framework/platform/vibration.h"
#include "framework/theme/app_theme.h"

namespace chat {

namespace {

constexpr qint64 kArithmeticNodeType = 212;
constexpr int kMaxDigits = 8;

QLabel* drillLabel(const QString& text, int pixelSize, QColor colour = QColor(0x9E, 0x9E, 0x9E)) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color:%1;").arg(colour.name()));
    return label;
}

QPushButton* padKey(const QString& key, std::function<void()> onPress) {
    auto* button = new QPushButton(key);
    button->setObjectName(QStringLiteral("padKey"));
    button->setFixedSize(50, 50);
    QFont font = button->font();
    font.setPixelSize(key.size() > 1 ? 20 : 30);
    font.setBold(true);
    button->setFont(font);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background:%1; color:white; border-radius:25px; }")
            .arg(framework::AppColors::mainColor().name()));
    QObject::connect(button, &QPushButton::clicked, button, std::move(onPress));
    return button;
}

QString clockText(qint64 remaining) {
    const qint64 minutes = qint64(std::floor(remaining / 60.0));
    const qint64 seconds = ((remaining % 60) + 60) % 60;
    return QStringLiteral("%1:%2")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

}  // namespace

ArithmeticCard::ArithmeticCard(models::ArithmeticMessage message, std::function<void()> callback,
                               std::shared_ptr<ChatMgr> chatMgr,
                               std::shared_ptr<framework::Vibration> vibration, QWidget* parent)
    : QWidget(parent),
      _message(std::move(message)),
      _callback(std::move(callback)),
      _chatMgr(std::move(chatMgr)),
      _vibration(std::move(vibration)) {
    _timer.setInterval(1000);
    connect(&_timer, &QTimer::timeout, this, &ArithmeticCard::tick);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1280, 800);
    const bool wide = screenSize.width() > screenSize.height();

    auto* progress = new QWidget;
    auto* progressColumn = new QVBoxLayout(progress);
    progressColumn->setSpacing(wide ? 20 : 0);
    auto* counters = new QWidget;
    counters->setFixedWidth(300);
    auto* countersRow = new QHBoxLayout(counters);
    countersRow->setContentsMargins(0, 0, 0, 0);
    _time = drillLabel(QString(), 20);
    _counter = drillLabel(QString(), 20);
    countersRow->addWidget(_time);
    countersRow->addStretch(1);
    countersRow->addWidget(_counter);
    countersRow->addStretch(1);
    const auto& kit = framework::AppTheme::tokens().kit;
    auto* check = new QLabel;
    check->setPixmap(framework::kitIcon(QStringLiteral("check"), kit.green, 20).pixmap(20, 20));
    countersRow->addWidget(check);
    _rightLabel = drillLabel(QString(), 20);
    countersRow->addWidget(_rightLabel);
    countersRow->addSpacing(10);
    auto* cross = new QLabel;
    cross->setPixmap(framework::kitIcon(QStringLiteral("close"), kit.red, 20).pixmap(20, 20));
    countersRow->addWidget(cross);
    _wrongLabel = drillLabel(QString(), 20);
    countersRow->addWidget(_wrongLabel);
    progressColumn->addWidget(counters, 0, Qt::AlignHCenter);
    if (wide) {
        _ring = new framework::PercentRing(120, 24);
        QColor track(0x9E, 0x9E, 0x9E);
        track.setAlphaF(0.3);
        _ring->setColors(track, framework::AppColors::mainColor());
        progressColumn->addWidget(_ring, 0, Qt::AlignHCenter);
    } else {
        _bar = new ArithmeticProcessIndicatorWidget(0, 440);
        progressColumn->addWidget(_bar, 0, Qt::AlignHCenter);
    }
    _status = drillLabel(QString(), 26);
    _status->setAlignment(Qt::AlignCenter);
    progressColumn->addWidget(_status);

    auto* exercise = new QWidget;
    auto* exerciseColumn = new QVBoxLayout(exercise);
    exerciseColumn->setSpacing(20);
    auto* expression = new QWidget;
    expression->setFixedWidth(420);
    expression->setObjectName(QStringLiteral("expressionBox"));
    expression->setStyleSheet(
        QStringLiteral("#expressionBox { background:#F5F7FB; border-radius:20px; }"));
    auto* expressionRow = new QHBoxLayout(expression);
    for (auto& part : _expression) {
        part = drillLabel(QString(), 30, Qt::black);
        expressionRow->addWidget(part, 1, Qt::AlignCenter);
    }
    exerciseColumn->addWidget(expression, 0, Qt::AlignHCenter);
    auto* pad = new QWidget;
    pad->setFixedWidth(340);
    pad->setObjectName(QStringLiteral("numberPad"));
    pad->setStyleSheet(QStringLiteral("#numberPad { background:#F5F7FB; border-radius:20px; }"));
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(30, 30, 30, 30);
    grid->setVerticalSpacing(20);
    const QStringList keys = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "回退", "0", "清空"};
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys[i];
        grid->addWidget(padKey(key, [this, key] { pressKey(key); }), i / 3, i % 3, Qt::AlignCenter);
    }
    exerciseColumn->addWidget(pad, 0, Qt::AlignHCenter);

    auto* body = new QWidget;
    QBoxLayout* bodyLayout = wide ? static_cast<QBoxLayout*>(new QHBoxLayout(body))
                                  : static_cast<QBoxLayout*>(new QVBoxLayout(body));
    if (wide) progress->setFixedWidth(int(screenSize.width() * 0.35));
    bodyLayout->addWidget(progress);
    bodyLayout->addWidget(exercise, 1);

    _footerHost = new QWidget;
    auto* footerLayout = new QVBoxLayout(_footerHost);
    footerLayout->setContentsMargins(16, 0, 16, 0);
    auto* stage = new CardStageContainer(CardStage::anchoredFooter, body, _footerHost, {});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);
    rebuildFooter();
    refresh();
    QMetaObject::invokeMethod(this, &ArithmeticCard::initData, Qt::QueuedConnection);
}

ArithmeticCard::~ArithmeticCard() {
    mark(QStringLiteral("dispose arithmetic"));
    _timer.stop();
}

void ArithmeticCard::mark(const QString& text, std::optional<QString> value) {
    if (_chatMgr) _chatMgr->addLog(text, kArithmeticNodeType, std::move(value));
}

void ArithmeticCard::initData() {
    mark(QStringLiteral("init arithmetic"));
    const auto& node = _message.info;
    try {
        _left = node.left.random();
        _right = node.right.random();
    } catch (const std::invalid_argument&) {
        _left = node.left.start;
        _right = node.right.start;
    }
    _totalRemaining = node.totalSeconds;
    _questionRemaining = node.perSeconds;
    _correctCount = _wrongCount = _answeredCount = 0;
    _answerText.clear();
    _finished = false;
    refresh();
}

void ArithmeticCard::setOperands(qint64 left, qint64 right) {
    _left = left;
    _right = right;
    refresh();
}

void ArithmeticCard::startTotalTimer() {
    _started = true;
    _timer.start();
    rebuildFooter();
    refresh();
}

void ArithmeticCard::start() { startTotalTimer(); }

double ArithmeticCard::expected() const {
    switch (_message.info.operatorType) {
        case 1:
            return double(_left + _right);
        case 2:
            return double(_left - _right);
        case 3:
            return double(_left * _right);
        case 4:
            return _right == 0 ? std::nan("") : double(_left) / double(_right);
        default:
            return 0;
    }
}

QString ArithmeticCard::operatorSymbol() const {
    switch (_message.info.operatorType) {
        case 1:
            return QStringLiteral("+");
        case 2:
            return QStringLiteral("-");
        case 3:
            return QStringLiteral("×");
        case 4:
            return QStringLiteral("÷");
        default:
            return QString();
    }
}

QString ArithmeticCard::timeString() const { return clockText(_totalRemaining); }

QString ArithmeticCard::statusText() const {
    if (_finished) return QStringLiteral("已结束");
    if (_started) return QStringLiteral("剩余：%1 秒").arg(_questionRemaining);
    return QStringLiteral("剩余：? 秒");
}

double ArithmeticCard::progressFraction() const {
    if (_message.info.totalTimer <= 0) return 0;
    return std::min(double(_answeredCount) / double(_message.info.totalTimer), 1.0);
}

void ArithmeticCard::pressKey(const QString& key) {
    if (!_started) return;
    // The vibration never holds the key press up.
    if (_vibration && _vibration->hasVibrator()) _vibration->vibrate();
    if (key == QStringLiteral("回退")) {
        _answerText.chop(1);
    } else if (key == QStringLiteral("清空")) {
        _answerText.clear();
    } else if (_answerText.size() < kMaxDigits) {
        _answerText += key;
    }
    refresh();
}

void ArithmeticCard::nextQuestion() {
    _questionRemaining = _message.info.perSeconds;
    try {
        _left = _message.info.left.random();
        _right = _message.info.right.random();
    } catch (const std::invalid_argument&) {
    }
    _answerText.clear();
}

void ArithmeticCard::judge(bool right) {
    const QString typed = _answerText;
    _answeredCount += 1;
    (right ? _correctCount : _wrongCount) += 1;
    mark(QStringLiteral("choose"), typed);
    mark(right ? QStringLiteral("right") : QStringLiteral("wrong"), typed);
    mark(QStringLiteral("result"), QStringLiteral("%1:%2").arg(_correctCount).arg(_wrongCount));
    nextQuestion();
}

void ArithmeticCard::tick() {
    _questionRemaining -= 1;
    bool ok = false;
    const qint64 typed = _answerText.toLongLong(&ok);
    if (!_answerText.isEmpty() && ok && double(typed) == expected()) {
        judge(true);
    } else if (_questionRemaining < 1) {
        judge(false);
    }
    _totalRemaining -= 1;
    if (_totalRemaining <= 0 || _correctCount + _wrongCount >= _message.info.totalTimer) {
        _timer.stop();
        _finished = true;
        _totalRemaining = 0;
    }
    refresh();
}

// The drill stands still while its own question covers it.
bool ArithmeticCard::pauseToAsk() {
    if (_asking) return false;
    _asking = true;
    _pausedToAsk = _timer.isActive();
    _timer.stop();
    return true;
}

void ArithmeticCard::resumeAfterAsking() {
    _asking = false;
    if (std::exchange(_pausedToAsk, false)) _timer.start();
}

void ArithmeticCard::restart() {
    if (!pauseToAsk()) return;
    framework::bindTo(
        this,
        CardSideEffects::confirm(this, QStringLiteral("是否重新开始？"), {}, {},
                                 QStringLiteral("重新开始")),
        [this](std::optional<bool> answer) {
            resumeAfterAsking();
            if (answer != true || !_started) return;
            _timer.stop();
            _started = false;
            initData();
            startTotalTimer();
        },
        QStringLiteral("arithmetic restart"));
}

void ArithmeticCard::next() {
    if (!pauseToAsk()) return;
    framework::bindTo(
        this,
        CardSideEffects::confirm(this, QStringLiteral("是否进入下一步？"), {}, {},
                                 QStringLiteral("下一步")),
        [this](std::optional<bool> answer) {
            resumeAfterAsking();
            if (answer == true && _callback) _callback();
        },
        QStringLiteral("arithmetic next"));
}

void ArithmeticCard::back() {
    if (!_chatMgr) return;
    framework::fireAndForget(
        _chatMgr->userAction(QStringLiteral("trigger_back"), QString(),
                             QString::number(models::answerNodeId(_message)), -1),
        QStringLiteral("arithmetic back"));
}

void ArithmeticCard::rebuildFooter() {
    // A restart keeps the running footer, and with it the button a closing question gives the
    // keyboard back to.
    if (_actions && _footerShowsStarted == _started) return;
    _footerShowsStarted = _started;
    auto* layout = _footerHost->layout();
    // The pressed "开始" goes with the old bar; its place in the new one keeps the keyboard.
    const framework::ButtonRowFocus focused(_actions ? _actions->buttons()
                                                     : QList<CardActionButton*>{});
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    QList<CardActionSpec> actions;
    if (!_started) {
        if (_message.returnable) actions.append(CardActionSpec::backAction([this] { back(); }));
        actions.append(CardActionSpec::continueAction([this] { start(); }, QStringLiteral("开始")));
    } else {
        actions.append(
            CardActionSpec::continueAction([this] { restart(); }, QStringLiteral("重新开始")));
        actions.append(
            CardActionSpec::continueAction([this] { next(); }, QStringLiteral("下一步")));
    }
    _actions = new CardActionBar(actions, {});
    layout->addWidget(_actions);
    focused.restore(_actions->buttons());
}

void ArithmeticCard::refresh() {
    _time->setText(timeString());
    _counter->setText(QStringLiteral("%1/%2").arg(_answeredCount).arg(_message.info.totalTimer));
    _rightLabel->setText(QString::number(_correctCount));
    _wrongLabel->setText(QString::number(_wrongCount));
    _status->setText(statusText());
    const QColor statusColour = _questionRemaining > 3 ? framework::AppColors::mainColor()
                                                       : framework::AppTheme::tokens().kit.red;
    _status->setStyleSheet(QStringLiteral("color:%1;").arg(statusColour.name()));
    if (_ring) _ring->setPercent(progressFraction());
    if (_bar) _bar->setPercent(progressFraction());
    _expression[0]->setText(_started ? QString::number(_left) : QStringLiteral("?"));
    _expression[1]->setText(operatorSymbol());
    _expression[2]->setText(_started ? QString::number(_right) : QStringLiteral("?"));
    _expression[3]->setText(QStringLiteral("="));
    _expression[4]->setText(_answerText.isEmpty() ? QStringLiteral("?") : _answerText);
}

}  // namespace chat
