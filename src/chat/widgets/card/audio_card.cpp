#include "chat/widgets/card/audio_card.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/data/network/network_image_cache.h"
#include "framework/platform/image_decode.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/audio/audio_play_queue.h"
#include "framework/widgets/audio/audio_player_widget.h"

namespace chat {

namespace {

constexpr int kTurnMs = 5000;
constexpr int kRing = 5;

QCoro::Task<QImage> fetchPicture(QString url) {
    const std::optional<QByteArray> bytes =
        co_await framework::NetworkImageCache::instance().fetch(std::move(url));
    if (!bytes) co_return QImage();
    co_return co_await framework::decodeImage(*bytes);
}

}  // namespace

RotatingCover::RotatingCover(const QString& url, int size, QWidget* parent)
    : QWidget(parent), _size(size) {
    setFixedSize(size, size);
    _turns.setStartValue(0.0);
    _turns.setEndValue(1.0);
    _turns.setDuration(kTurnMs);
    _turns.setLoopCount(-1);
    connect(&_turns, &QVariantAnimation::valueChanged, this, [this] { update(); });
    if (framework::NetworkImageCache::isAllowedUrl(url)) {
        framework::bindTo(
            this, fetchPicture(url),
            [this](QImage image) {
                _image = std::move(image);
                update();
            },
            QStringLiteral("audio cover"));
    }
}

void RotatingCover::setTurning(bool turning) {
    if (turning) {
        if (_turns.state() == QAbstractAnimation::Paused) {
            _turns.resume();
        } else if (_turns.state() == QAbstractAnimation::Stopped) {
            _turns.start();
        }
    } else if (_turns.state() == QAbstractAnimation::Running) {
        _turns.pause();  // stops where it is
    }
}

bool RotatingCover::isTurning() const { return _turns.state() == QAbstractAnimation::Running; }

void RotatingCover::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    p.drawEllipse(box.translated(0, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(box);
    const QRectF inner = box.adjusted(kRing, kRing, -kRing, -kRing);
    if (_image.isNull()) return;
    p.translate(inner.center());
    p.rotate(360.0 * _turns.currentValue().toDouble());
    p.translate(-inner.center());
    QPainterPath circle;
    circle.addEllipse(inner);
    p.setClipPath(circle);
    // Cover fit: the picture's shorter side fills the circle.
    const QSizeF scaled =
        QSizeF(_image.size()).scaled(inner.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(inner.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
    p.drawImage(target, _image);
}

AudioCard::AudioCard(models::AudioInfoMessage message, int coverSize, Pressed onPressed,
                     QWidget* parent)
    : AudioCard(std::move(message), coverSize, std::move(onPressed),
                framework::AudioPlayQueue::instance(), parent) {}

AudioCard::AudioCard(models::AudioInfoMessage message, int coverSize, Pressed onPressed,
                     framework::AudioPlayQueue& queue, QWidget* parent)
    : QWidget(parent), _message(std::move(message)), _queue(queue) {
    const auto& info = _message.info;
    for (const QString& event :
         {framework::EventType::audioPlaying, framework::EventType::audioPlay,
          framework::EventType::audioStop}) {
        _listeners.append(
            {event, framework::Application::on(event, [this](const QVariant&) { followQueue(); })});
    }
    _queue.stop(true);
    if (framework::NetworkImageCache::isAllowedUrl(info.url)) _queue.setSourceUrl(info.url);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(0);
    if (!info.img.isEmpty()) {
        _cover = new RotatingCover(info.img, coverSize);
        column->addWidget(_cover, 0, Qt::AlignHCenter);
        column->addSpacing(25);
    }
    auto* title = new QLabel(info.text);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    QFont f = title->font();
    f.setPixelSize(20);
    title->setFont(f);
    column->addWidget(title);
    _player = new framework::AudioPlayerWidget(_queue);
    _player->setContentsMargins(25, 25, 25, 25);
    column->addWidget(_player);

    if (!info.options.isEmpty()) {
        _bar = new CardActionBar(optionContinueActions(info.options, onPressed),
                                 {.padding = QMargins(16, 8, 16, 8)});
    }
    auto* stage = new CardStageContainer(CardStage::inlineFooter, body, _bar, {}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);
}

AudioCard::~AudioCard() {
    for (const auto& [event, handle] : _listeners) framework::Application::off(event, handle);
    _queue.stop(true);
}

void AudioCard::followQueue() {
    if (_cover) _cover->setTurning(_queue.queueState == framework::AudioPlayQueue::State::playing);
}

}  // namespace chat
