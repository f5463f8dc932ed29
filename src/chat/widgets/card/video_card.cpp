#include "chat/widgets/card/video_card.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsVideoItem>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QScreen>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

#include "chat/chat_logging.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "chat/widgets/card/sub_widgets/custom_video_controls.h"
#include "framework/constants/app_colors.h"
#include "framework/data/network/network_image_cache.h"
#include "framework/platform/bouncing_dots.h"
#include "framework/platform/screen_sleep_inhibitor.h"

namespace chat {

VideoView::VideoView(const QString& url, Options options, QWidget* parent)
    : QWidget(parent), _options(options) {
    // The layout sits on a child: a layout on this widget would answer the height-for-width
    // queries of enclosing layouts in place of the 16:9 rule below.
    _frame = new QWidget(this);
    _stack = new QStackedLayout(_frame);
    _stack->setContentsMargins(0, 0, 0, 0);
    auto* loading = new QWidget;
    auto* centred = new QVBoxLayout(loading);
    centred->addWidget(new framework::BouncingDots(framework::AppColors::mainColor(), 40, 1400), 0,
                       Qt::AlignCenter);
    _stack->addWidget(loading);

    _view = new QGraphicsView;
    _view->setFrameShape(QFrame::NoFrame);
    _view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _view->setBackgroundBrush(Qt::black);
    _view->setScene(new QGraphicsScene(_view));
    _item = new QGraphicsVideoItem;
    _view->scene()->addItem(_item);
    _view->installEventFilter(this);
    _stack->addWidget(_view);

    _player = new QMediaPlayer(this);
    // The media player of Qt 6.4 plays no sound without an output; a machine without one still
    // shows the picture.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        _audio = new QAudioOutput(this);
        _player->setAudioOutput(_audio);
    }
    _player->setVideoOutput(_item);
    if (_options.looping) _player->setLoops(QMediaPlayer::Infinite);
    _awake = new framework::ScreenSleepInhibitor(QStringLiteral("video"), this);
    connect(_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                if (state == QMediaPlayer::PlayingState) {
                    _awake->hold();
                } else {
                    _awake->release();
                }
            });
    connect(_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
                    status == QMediaPlayer::BufferingMedia) {
                    becomeReady();
                }
            });
    connect(_item, &QGraphicsVideoItem::nativeSizeChanged, this, [this] { fitPicture(); });

    if (_options.showControls) {
        _controls = new CustomVideoControls(_player, _view);
        connect(_controls, &CustomVideoControls::fullScreenToggled, this,
                [this] { toggleFullScreen(); });
    }
    if (framework::NetworkImageCache::isAllowedUrl(url)) _player->setSource(QUrl(url));
}

VideoView::~VideoView() {
    if (_fullScreenWindow) delete _fullScreenWindow.data();
}

void VideoView::becomeReady() {
    if (_ready) return;
    _ready = true;
    _stack->setCurrentWidget(_view);
    fitPicture();
    if (_options.autoPlay) _player->play();
}

void VideoView::fitPicture() {
    const QSizeF area = _view->viewport()->size();
    _item->setSize(area);
    _view->scene()->setSceneRect(QRectF(QPointF(0, 0), area));
    if (_controls) _controls->setGeometry(QRect(QPoint(0, 0), _view->size()));
}

void VideoView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _frame->setGeometry(rect());
    fitPicture();
}

bool VideoView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _view) {
        if (event->type() == QEvent::Resize) fitPicture();
        if (event->type() == QEvent::KeyPress && isFullScreen() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            toggleFullScreen();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VideoView::toggleFullScreen() {
    if (!_fullScreenWindow) {
        auto* window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        _stack->removeWidget(_view);
        layout->addWidget(_view);
        _view->show();  // reparenting hid it
        _fullScreenWindow = window;
        // Without a window manager the full-screen request alone leaves the window at 1 × 1.
        window->setGeometry(screen()->geometry());
        window->showFullScreen();
        _view->setFocus();
    } else {
        QWidget* window = _fullScreenWindow;
        window->layout()->removeWidget(_view);
        _stack->addWidget(_view);
        if (_ready) _stack->setCurrentWidget(_view);
        _fullScreenWindow = nullptr;
        window->deleteLater();
    }
    fitPicture();
    Q_EMIT fullScreenChanged(isFullScreen());
}

VideoSubWidget::VideoSubWidget(const QString& url, std::function<void()> onStart,
                               std::function<void()> onEnd, QWidget* parent)
    : QWidget(parent), _onStart(std::move(onStart)), _onEnd(std::move(onEnd)) {
    qCDebug(lcChat).noquote() << "视频播放组件初始化";
    auto* layout = new QStackedLayout(this);
    _video = new VideoView(url, {.autoPlay = true, .looping = false, .showControls = false});
    layout->addWidget(_video);
    _error = new QLabel;
    _error->setAlignment(Qt::AlignCenter);
    _error->setWordWrap(true);
    _error->setStyleSheet(QStringLiteral("color: white; background: black;"));
    layout->addWidget(_error);
    QMediaPlayer* player = _video->player();
    connect(player, &QMediaPlayer::positionChanged, this,
            [this, player](qint64 position) { onPosition(position, player->duration()); });
    connect(player, &QMediaPlayer::mediaStatusChanged, this,
            [this, player](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia) {
                    onPosition(player->duration(), player->duration());
                }
            });
    connect(player, &QMediaPlayer::errorOccurred, this,
            [this, layout](QMediaPlayer::Error, const QString& message) {
                qCCritical(lcChat).noquote() << "视频播放组件初始化失败" << message;
                _error->setText(message);
                layout->setCurrentWidget(_error);
            });
}

void VideoSubWidget::onPosition(qint64 position, qint64 duration) {
    if (_ended) return;
    qCDebug(lcChat).noquote() << "视频播放 _onVideoPlayerEvent " << position << " -- " << duration;
    if (duration > 0 && position >= duration) {
        _ended = true;
        _video->player()->pause();
        if (_onEnd) _onEnd();
        return;
    }
    if (position == 0 && _onStart) _onStart();
}

VideoCard::VideoCard(models::VideoInfoMessage message, Pressed onPressed, QWidget* parent)
    : QWidget(parent), _message(std::move(message)) {
    const auto& info = _message.info;
    _video = new VideoView(
        info.url,
        {.autoPlay = info.autoPlay, .looping = info.looping, .showControls = info.showControls});
    if (!info.options.isEmpty()) {
        _bar = new CardActionBar(optionContinueActions(info.options, onPressed),
                                 {.padding = QMargins(16, 0, 16, 0)});
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_video);
    column->addStretch();
    auto* stage = new CardStageContainer(CardStage::anchoredFooter, body, _bar,
                                         {.bodyScrollsItself = true}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);
}

}  // namespace chat
