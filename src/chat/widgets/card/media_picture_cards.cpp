#include "chat/widgets/card/media_picture_cards.h"

#include <QImageReader>
#include <QMovie>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "chat/widgets/card/card_view.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "chat/widgets/state/io_conditional.h"
#include "framework/platform/image_decode.h"
#include "framework/platform/owner_bound.h"

namespace chat {

namespace {

constexpr qsizetype kMaxInlineBytes = 10 * 1024 * 1024;
constexpr int kGifFrameMs = 66;  // 15 frames a second
constexpr int kMinPictureWidth = 170;

double ratioOf(std::optional<double> width, std::optional<double> height) {
    const double w = width.value_or(0);
    const double h = height.value_or(0);
    return w > 0 && h > 0 ? w / h : 1.0;
}

// Lays the picture out centred above "继续" in an anchored footer stage.
CardActionBar* arrange(QWidget* card, CardPicture* picture, ImageCard::Continue onContinue) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->addStretch();
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addStretch();
    auto* bar =
        new CardActionBar({CardActionSpec::continueAction([onContinue] {
                              if (onContinue) {
                                  onContinue(QStringLiteral("trigger_next"), QString(), QString());
                              }
                          })},
                          {.padding = QMargins(16, 8, 16, 8)});
    auto* stage = new CardStageContainer(CardStage::anchoredFooter, body, bar, {}, card);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);
    return bar;
}

// At most 0.8 of the card view's height.
int maxPictureHeight(const QWidget* card) { return int(cardViewHeight(card) * 0.8); }

}  // namespace

QCoro::Task<std::optional<QByteArray>> cardPictureBytes(QString address,
                                                        std::optional<QString> base64) {
    if (!address.isEmpty())
        co_return co_await IOConditional::createConditional().getProvider(std::move(address));
    if (!base64 || base64->isEmpty()) co_return std::nullopt;
    // Four characters carry three bytes: longer text cannot stay under the cap.
    if (base64->size() / 4 * 3 > kMaxInlineBytes) co_return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        base64->toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) co_return std::nullopt;
    co_return *decoded;
}

CardPicture::CardPicture(double aspectRatio, QWidget* parent)
    : QWidget(parent), _ratio(aspectRatio > 0 ? aspectRatio : 1.0) {
    setMinimumWidth(kMinPictureWidth);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CardPicture::setImage(QImage image) {
    _image = std::move(image);
    update();
}

void CardPicture::setMaxHeight(int height) {
    if (height == _maxHeight || height <= 0) return;
    _maxHeight = height;
    updateGeometry();
}

int CardPicture::heightForWidth(int width) const {
    return std::min(_maxHeight, int(width / _ratio));
}

QSize CardPicture::sizeHint() const {
    const int height = std::min(_maxHeight, 360);
    return {std::max(kMinPictureWidth, int(height * _ratio)), height};
}

void CardPicture::paintEvent(QPaintEvent*) {
    if (_image.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF fitted = QSizeF(_image.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                        fitted);
    p.drawImage(target, _image);
}

ImageCard::ImageCard(models::ImageMessage message, Continue onContinue, QWidget* parent)
    : QWidget(parent) {
    _picture = new CardPicture(ratioOf(message.width, message.height));
    _bar = arrange(this, _picture, std::move(onContinue));
    auto load = [](QString address, std::optional<QString> base64) -> QCoro::Task<QImage> {
        const std::optional<QByteArray> bytes =
            co_await cardPictureBytes(std::move(address), std::move(base64));
        if (!bytes) co_return QImage();
        co_return co_await framework::decodeImage(*bytes);
    };
    framework::bindTo(
        this, load(message.uri, message.base64),
        [this](QImage image) {
            _picture->setImage(std::move(image));
            _settled = true;
        },
        QStringLiteral("image card"));
}

void ImageCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _picture->setMaxHeight(maxPictureHeight(this));
}

GifCard::GifCard(models::GifMessage message, ImageCard::Continue onContinue, QWidget* parent)
    : QWidget(parent) {
    _picture = new CardPicture(ratioOf(message.width, message.height));
    _bar = arrange(this, _picture, std::move(onContinue));
    _frames.setInterval(kGifFrameMs);
    connect(&_frames, &QTimer::timeout, this, [this] { step(); });
    framework::bindTo(
        this, cardPictureBytes(message.url, message.base64),
        [this](std::optional<QByteArray> bytes) {
            if (bytes) start(std::move(*bytes));
            _settled = true;
        },
        QStringLiteral("gif card"));
}

GifCard::~GifCard() {
    _frames.stop();
    _movie.reset();
}

void GifCard::start(QByteArray bytes) {
    // The header's size is checked before any frame is decoded.
    {
        QBuffer probe(&bytes);
        probe.open(QIODevice::ReadOnly);
        const QSize size = QImageReader(&probe).size();
        if (!size.isValid() || qint64(size.width()) * size.height() > framework::kMaxDecodedPixels)
            return;
    }
    _buffer.setData(bytes);
    _buffer.open(QIODevice::ReadOnly);
    _movie = std::make_unique<QMovie>(&_buffer);
    _movie->setCacheMode(QMovie::CacheAll);
    if (!_movie->isValid() || !_movie->jumpToFrame(0)) {
        _movie.reset();
        return;
    }
    _picture->setImage(_movie->currentImage());
    _frames.start();
}

void GifCard::step() {
    if (!_movie) return;
    // At the last frame it starts again.
    if (!_movie->jumpToNextFrame()) _movie->jumpToFrame(0);
    _picture->setImage(_movie->currentImage());
}

void GifCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _picture->setMaxHeight(maxPictureHeight(this));
}

}  // namespace chat
