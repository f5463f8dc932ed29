#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "models/messages/media_messages.h"

class QAudioOutput;
class QLabel;
class QGraphicsVideoItem;
class QGraphicsView;
class QMediaPlayer;
class QStackedLayout;

namespace framework {
class ScreenSleepInhibitor;
}

namespace chat {

class CardActionBar;
class CustomVideoControls;

// A video in a 16:9 area across the given width: a loading animation until the player has
// loaded the video (a refused or broken address keeps it), then the picture with the controls
// over it when the node asks for them. The node's autoPlay and looping flags start and loop it;
// the screen stays awake while it plays. Full screen moves the picture into a frameless
// full-screen window and back (Esc leaves it). Addresses follow the picture rule of the image
// cache (https, http only from the deployment's hosts). UI thread only.
class VideoView : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool autoPlay = true;
        bool looping = true;
        bool showControls = true;
    };
    VideoView(const QString& url, Options options, QWidget* parent = nullptr);
    ~VideoView() override;

    QMediaPlayer* player() const { return _player; }
    CustomVideoControls* controls() const { return _controls; }
    bool isReady() const { return _ready; }
    bool isFullScreen() const { return _fullScreenWindow != nullptr; }
    void toggleFullScreen();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return {320, 180}; }

Q_SIGNALS:
    void fullScreenChanged(bool fullScreen);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void becomeReady();
    void fitPicture();

    Options _options;
    QMediaPlayer* _player = nullptr;
    QAudioOutput* _audio = nullptr;
    QWidget* _frame = nullptr;
    QStackedLayout* _stack = nullptr;
    QGraphicsView* _view = nullptr;
    QGraphicsVideoItem* _item = nullptr;
    CustomVideoControls* _controls = nullptr;
    framework::ScreenSleepInhibitor* _awake = nullptr;
    QPointer<QWidget> _fullScreenWindow;
    bool _ready = false;
};

// A bare player for a video inside another card: plays at once, once, without controls. It calls
// `onStart` whenever the position is exactly 0 before the end, and `onEnd` once when the end is
// reached, staying paused there. A playback error shows its text in white on black.
class VideoSubWidget : public QWidget {
    Q_OBJECT
public:
    VideoSubWidget(const QString& url, std::function<void()> onStart, std::function<void()> onEnd,
                   QWidget* parent = nullptr);

    VideoView* video() const { return _video; }
    bool hasEnded() const { return _ended; }
    // What a position report of the player does.
    void onPosition(qint64 position, qint64 duration);

private:
    std::function<void()> _onStart;
    std::function<void()> _onEnd;
    VideoView* _video = nullptr;
    QLabel* _error = nullptr;
    bool _ended = false;
};

// The card of a video message (type 3): the video across the card and one primary footer
// action per option (its display text), which calls the option callback with (that text, the
// option's index, true). Without options there is no footer.
class VideoCard : public QWidget {
    Q_OBJECT
public:
    using Pressed = std::function<void(const QString& text, int index, bool flag)>;

    VideoCard(models::VideoInfoMessage message, Pressed onPressed, QWidget* parent = nullptr);

    VideoView* video() const { return _video; }
    CardActionBar* actionBar() const { return _bar; }

private:
    models::VideoInfoMessage _message;
    VideoView* _video = nullptr;
    CardActionBar* _bar = nullptr;
};

}  // namespace chat
