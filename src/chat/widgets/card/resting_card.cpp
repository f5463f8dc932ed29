#include "chat/widgets/card/resting_card.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/card_side_effects.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/common_image_view.h"

namespace chat {

namespace {

constexpr qint64 kRestingNodeType = 156;

QString restClock(qint64 remaining) {
    const qint64 minutes = qint64(std::floor(remaining / 60.0));
    const qint64 seconds = ((remaining % 60) + 60) % 60;
    return QStringLiteral("%1:%2")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

// The picture fills the box behind the countdown.
class RestingBox : public QWidget {
public:
    QWidget* picture = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (picture) picture->setGeometry(rect());
    }
};

}  // namespace

RestingCard::RestingCard(models::RestingMessage message, std::function<void()> callback,
                         std::shared_ptr<ChatMgr> chatMgr, QWidget* parent)
    : QWidget(parent),
      _message(std::move(message)),
      _callback(std::move(callback)),
      _chatMgr(std::move(chatMgr)) {
    if (_chatMgr) _chatMgr->addLog(QStringLiteral("init resting"), kRestingNodeType);
    _timer.setInterval(1000);
    connect(&_timer, &QTimer::timeout, this, &RestingCard::tick);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 800;
    auto* body = new RestingBox;
    body->setMinimumHeight(int(screenHeight * 0.45));
    auto* picture =
        new framework::CommonImageView(_message.info.img, std::nullopt, std::nullopt, std::nullopt,
                                       std::nullopt, 0, framework::BoxFit::fitHeight, body);
    auto* overlay = new QVBoxLayout(body);
    overlay->setContentsMargins(0, 20, 0, 0);
    _clock = new QLabel(restClock(0));
    _clock->setObjectName(QStringLiteral("restingClock"));
    QFont font = _clock->font();
    font.setPixelSize(30);
    _clock->setFont(font);
    _clock->setStyleSheet(QStringLiteral(
        "color:white; background:rgba(0,0,0,50); border-radius:10px; padding:10px;"));
    overlay->addWidget(_clock, 0, Qt::AlignHCenter);
    overlay->addStretch(1);
    picture->lower();
    body->picture = picture;

    auto* footer = new QWidget;
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(16, 0, 16, 0);
    QList<CardActionSpec> actions;
    if (_message.returnable) actions.append(CardActionSpec::backAction([this] { back(); }));
    actions.append(CardActionSpec::continueAction([this] { next(); }, QStringLiteral("下一步")));
    footerColumn->addWidget(new CardActionBar(actions, {}));

    auto* stage = new CardStageContainer(CardStage::anchoredFooter, body, footer,
                                         CardStageOptions{.bodyScrollsItself = true});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);
    QMetaObject::invokeMethod(this, &RestingCard::firstFrame, Qt::QueuedConnection);
}

RestingCard::~RestingCard() {
    if (_chatMgr) _chatMgr->addLog(QStringLiteral("dispose resting"), kRestingNodeType);
    _timer.stop();
}

QString RestingCard::timeString() const { return restClock(_remainingSeconds); }

void RestingCard::firstFrame() {
    _timer.start();
    _remainingSeconds = _message.info.seconds;
    _clock->setText(timeString());
}

void RestingCard::tick() {
    _remainingSeconds -= 1;
    if (_remainingSeconds <= 0) _timer.stop();
    _clock->setText(timeString());
}

void RestingCard::next() {
    if (_asking) return;
    if (_remainingSeconds <= 10) {
        if (_callback) _callback();
        return;
    }
    _asking = true;
    framework::bindTo(
        this,
        CardSideEffects::confirm(
            this, QStringLiteral("还剩 ") + timeString() + QStringLiteral("，确定要结束吗？"), {}),
        [this](std::optional<bool> answer) {
            _asking = false;
            if (answer != true) return;
            _timer.stop();
            if (_callback) _callback();
        },
        QStringLiteral("resting next"));
}

void RestingCard::back() {
    _timer.stop();
    if (!_chatMgr) return;
    framework::fireAndForget(
        CardSideEffects::triggerBack(*_chatMgr, QString::number(_message.nodeId)),
        QStringLiteral("resting back"));
}

}  // namespace chat
