#include "chat/widgets/message/image_message_widgets.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "chat/widgets/card/media_picture_cards.h"
#include "chat/widgets/chat_utils.h"
#include "chat/widgets/state/styled_label.h"
#include "framework/platform/image_decode.h"
#include "framework/platform/owner_bound.h"
#include "models/messages/media_messages.h"

namespace chat {

namespace {

constexpr int kThumbnailRadius = 15;
constexpr int kThumbnailGap = 16;

qint64 byteCountOf(const framework::Json& size) {
    if (size.is_number_integer()) return size.get<qint64>();
    if (size.is_number()) {
        const double value = size.get<double>();
        if (std::isfinite(value) && std::abs(value) < 9e15) return qint64(value);
    }
    return 0;
}

QSizeF declaredSize(std::optional<double> width, std::optional<double> height) {
    const auto valid = [](std::optional<double> v) {
        return v && std::isfinite(*v) && *v > 0 ? *v : 0.0;
    };
    return {valid(width), valid(height)};
}

// The thumbnail of an extremely long or tall picture: cropped to fill, rounded corners.
class PictureThumbnail : public QWidget {
public:
    explicit PictureThumbnail(QWidget* parent = nullptr) : QWidget(parent) {
        setFixedSize(PictureMessageContent::kThumbnail, PictureMessageContent::kThumbnail);
    }
    void setImage(QImage image) {
        _image = std::move(image);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (_image.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(rect(), kThumbnailRadius, kThumbnailRadius);
        p.setClipPath(clip);
        const QSizeF filled = QSizeF(_image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(
            QRectF(QPointF((width() - filled.width()) / 2, (height() - filled.height()) / 2),
                   filled),
            _image);
    }

private:
    QImage _image;
};

// A box of one colour and a fixed size: the picture before its size is known.
class PicturePlaceholder : public QWidget {
public:
    PicturePlaceholder(QSize size, QColor color) : _color(color) { setFixedSize(size); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _color); }

private:
    QColor _color;
};

}  // namespace

PictureMessageFields PictureMessageFields::of(const models::ImageMessage& message) {
    return {message.uri, message.base64, message.name, byteCountOf(message.size),
            declaredSize(message.width, message.height)};
}

PictureMessageFields PictureMessageFields::of(const models::GifMessage& message) {
    return {message.url, message.base64, message.name, byteCountOf(message.size),
            declaredSize(message.width, message.height)};
}

PictureMessageContent::PictureMessageContent(std::shared_ptr<models::MessageBody> message,
                                             PictureMessageFields fields, int maxBubbleWidth,
                                             ChatContext context, QWidget* parent)
    : MessageContent(std::move(context), QMargins(), parent),
      _message(std::move(message)),
      _fields(std::move(fields)),
      _maxBubbleWidth(maxBubbleWidth),
      _size(_fields.size) {}

double PictureMessageContent::aspectRatio() const {
    if (_size.width() <= 0) return 0;
    if (_size.height() <= 0) return std::numeric_limits<double>::infinity();
    return _size.width() / _size.height();
}

void PictureMessageContent::load() {
    // The address wins over inline data; neither means nothing to load.
    std::optional<QString> base64 = _fields.source.isEmpty() ? _fields.base64 : std::nullopt;
    if (_fields.source.isEmpty() && (!base64 || base64->isEmpty())) {
        settle();
        return;
    }
    framework::bindTo(
        this, cardPictureBytes(_fields.source, std::move(base64)),
        [this](std::optional<QByteArray> bytes) {
            if (bytes) {
                takeBytes(std::move(*bytes));
            } else {
                settle();
            }
        },
        QStringLiteral("picture message"));
}

void PictureMessageContent::setFrame(QImage frame) {
    _frame = std::move(frame);
    if (_frame.isNull()) return;
    if (_size.width() <= 0 || _size.height() <= 0) {
        // The size only grows from unknown to known.
        _size = _frame.size();
        refresh();
        return;
    }
    if (auto* large = qobject_cast<CardPicture*>(_view)) {
        large->setImage(_frame);
    } else if (auto* thumbnail = dynamic_cast<PictureThumbnail*>(_view)) {
        thumbnail->setImage(_frame);
    }
}

void PictureMessageContent::build(QVBoxLayout* column) {
    const ChatTheme& theme = context().theme;
    const double ratio = aspectRatio();
    const bool own = isOwn(*_message);
    if (ratio == 0) {
        _view = new PicturePlaceholder(_size.toSize(), theme.secondaryColor);
        column->addWidget(_view);
    } else if (ratio < kMinRatio || ratio > kMaxRatio) {
        auto* row = new QWidget;
        row->setAutoFillBackground(true);
        QPalette palette = row->palette();
        palette.setColor(QPalette::Window, own ? theme.primaryColor : theme.secondaryColor);
        row->setPalette(palette);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(kThumbnailGap, kThumbnailGap, 20, kThumbnailGap);
        layout->setSpacing(kThumbnailGap);
        auto* thumbnail = new PictureThumbnail;
        thumbnail->setImage(_frame);
        _view = thumbnail;
        layout->addWidget(thumbnail);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* name = new QLabel(_fields.name);
        name->setObjectName(QStringLiteral("pictureName"));
        applyTextStyle(name,
                       own ? theme.sentMessageBodyTextStyle : theme.receivedMessageBodyTextStyle);
        auto* bytes = new QLabel(formatBytes(_fields.sizeBytes));
        bytes->setObjectName(QStringLiteral("pictureSize"));
        applyTextStyle(
            bytes, own ? theme.sentMessageCaptionTextStyle : theme.receivedMessageCaptionTextStyle);
        texts->addWidget(name);
        texts->addWidget(bytes);
        layout->addLayout(texts, 1);
        column->addWidget(row);
    } else {
        auto* picture = new CardPicture(ratio);
        picture->setMaxHeight(_maxBubbleWidth);
        picture->setImage(_frame);
        _view = picture;
        column->addWidget(picture);
    }
}

ImageMessageWidget::ImageMessageWidget(std::shared_ptr<models::ImageMessage> message,
                                       int maxBubbleWidth, ChatContext context, QWidget* parent)
    : PictureMessageContent(message, PictureMessageFields::of(*message), maxBubbleWidth,
                            std::move(context), parent) {
    refresh();
    load();
}

void ImageMessageWidget::takeBytes(QByteArray bytes) {
    framework::bindTo(
        this, framework::decodeImage(std::move(bytes)),
        [this](QImage image) {
            settle();
            setFrame(std::move(image));
        },
        QStringLiteral("picture message decode"));
}

GifMessageWidget::GifMessageWidget(std::shared_ptr<models::GifMessage> message, int maxBubbleWidth,
                                   ChatContext context, QWidget* parent)
    : PictureMessageContent(message, PictureMessageFields::of(*message), maxBubbleWidth,
                            std::move(context), parent) {
    refresh();
    load();
}

GifMessageWidget::~GifMessageWidget() { _movie.reset(); }

void GifMessageWidget::takeBytes(QByteArray bytes) {
    settle();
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
    if (!_movie->isValid()) {
        _movie.reset();
        return;
    }
    connect(_movie.get(), &QMovie::frameChanged, this,
            [this](int) { setFrame(_movie->currentImage()); });
    // Played in a loop whatever loop count the file names.
    connect(_movie.get(), &QMovie::finished, this, [this] { _movie->start(); });
    _movie->start();
}

}  // namespace chat
