#include "chat/widgets/card/sub_widgets/card_image_presentation.h"

#include <QPainter>
#include <QPainterPath>

#include "chat/widgets/card/media_picture_cards.h"
#include "framework/platform/image_decode.h"
#include "framework/platform/owner_bound.h"

namespace chat {

namespace {

QCoro::Task<QImage> loadPresentedPicture(QString url) {
    const std::optional<QByteArray> bytes = co_await cardPictureBytes(std::move(url), std::nullopt);
    if (!bytes) co_return QImage();
    co_return co_await framework::decodeImage(*bytes);
}

}  // namespace

CardImagePresentation::CardImagePresentation(const QString& url, const QString& altText,
                                             QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(altText);
    setAccessibleDescription(QStringLiteral("image"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    framework::bindTo(
        this, loadPresentedPicture(url),
        [this](QImage image) {
            _image = std::move(image);
            _settled = true;
            update();
        },
        QStringLiteral("card picture"));
}

void CardImagePresentation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), 12, 12);
    p.setClipPath(frame);
    p.fillRect(rect(), QColor(0xF5, 0xF5, 0xF5));
    if (_image.isNull()) {
        if (_settled) {
            p.setPen(QColor(0, 0, 0, 138));
            p.drawText(rect(), Qt::AlignCenter, QStringLiteral("图片资源不可用"));
        }
        return;
    }
    const QSizeF fitted = QSizeF(_image.size()).scaled(size(), Qt::KeepAspectRatio);
    p.drawImage(
        QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
        _image);
}

}  // namespace chat
