#pragma once

#include <QImage>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

#include "framework/core/event/event_bus.h"
#include "models/messages/media_messages.h"

namespace framework {
class AudioPlayQueue;
class AudioPlayerWidget;
}  // namespace framework

namespace chat {

class CardActionBar;

// A round picture that turns once per five seconds while running; fetched under the picture
// rule of the image cache and decoded off the UI thread. A picture that fails leaves the white
// ring empty.
class RotatingCover : public QWidget {
    Q_OBJECT
public:
    RotatingCover(const QString& url, int size, QWidget* parent = nullptr);

    void setTurning(bool turning);
    bool isTurning() const;
    bool hasPicture() const { return !_image.isNull(); }
    QSize sizeHint() const override { return {_size, _size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _size;
    QImage _image;
    QVariantAnimation _turns;
};

// An audio item (type 2): the cover when it has one (turning while the queue plays, as far as
// "audioPlay", "audioPlaying" and "audioStop" reach the card), the title, the player over the
// queue's one player and one footer action per option, which calls the option callback with
// (its display text, its index, true). Showing the card stops the queue and sets the item's
// address as the source (playing starts with the play button); going away stops the queue.
// Addresses follow the picture rule of the image cache. UI thread only.
class AudioCard : public QWidget {
    Q_OBJECT
public:
    using Pressed = std::function<void(const QString& text, int index, bool flag)>;

    AudioCard(models::AudioInfoMessage message, int coverSize, Pressed onPressed,
              framework::AudioPlayQueue& queue, QWidget* parent = nullptr);
    // Over the application's queue.
    AudioCard(models::AudioInfoMessage message, int coverSize, Pressed onPressed,
              QWidget* parent = nullptr);
    ~AudioCard() override;

    RotatingCover* cover() const { return _cover; }
    framework::AudioPlayerWidget* player() const { return _player; }
    CardActionBar* actionBar() const { return _bar; }

private:
    void followQueue();

    models::AudioInfoMessage _message;
    framework::AudioPlayQueue& _queue;
    QList<std::pair<QString, framework::EventBus::Handle>> _listeners;
    RotatingCover* _cover = nullptr;
    framework::AudioPlayerWidget* _player = nullptr;
    CardActionBar* _bar = nullptr;
};

}  // namespace chat
