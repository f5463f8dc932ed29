#include "velmora/widgets/ui_document_view/scenario_sdui_image_card.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "framework/data/network/network_image_cache.h"
#include "framework/platform/image_decode.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/parts/attachment_image_loader.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

QCoro::Task<QImage> loadGuardedPicture(QString url) {
    const framework::NetworkImageCache::GuardedImage fetched =
        co_await framework::NetworkImageCache::instance().fetchGuarded(std::move(url));
    if (!fetched.bytes) co_return QImage();
    co_return co_await framework::decodeImage(*fetched.bytes);
}

}  // namespace

ScenarioSduiImageCard::ScenarioSduiImageCard(QString source, bool remote, ScenarioUiStyleSpec style,
                                             QWidget* parent)
    : QWidget(parent), _source(std::move(source)), _remote(remote), _style(std::move(style)) {
    setObjectName(QStringLiteral("scenarioImageCard"));
    setFixedHeight(qRound(ScenarioUiStyleTokens::imagePreviewHeight(_style)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    QCoro::Task<QImage> load =
        _remote ? loadGuardedPicture(_source) : AttachmentImageLoader::loadLocal(_source, 0);
    framework::bindTo(
        this, std::move(load), [this](QImage image) { show(std::move(image)); },
        QStringLiteral("scenario picture"));
}

void ScenarioSduiImageCard::show(QImage image) {
    if (!image.isNull()) {
        _image = std::move(image);
        _state = State::ready;
        update();
        return;
    }
    _state = State::failed;
    setCursor(Qt::ArrowCursor);
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScenarioSduiComponentRegistry::_buildImagePlaceholder(
        this, _remote ? _source : QFileInfo(_source).fileName(),
        _remote ? QStringLiteral("远程图片加载失败") : QStringLiteral("图片加载失败"), _style));
    update();
}

void ScenarioSduiImageCard::paintEvent(QPaintEvent*) {
    if (_state == State::failed) return;
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal radius = ScenarioUiStyleTokens::radiusField(_style);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius, radius);
    painter.setClipPath(clip);
    if (_state == State::loading) {
        painter.fillRect(rect(), scheme.surface);
        // A ring of three quarters stands for the progress indicator.
        painter.setPen(QPen(scheme.primary, 3, Qt::SolidLine, Qt::RoundCap));
        const QRectF ring(QPointF(width() / 2.0 - 14, height() / 2.0 - 14), QSizeF(28, 28));
        painter.drawArc(ring, 90 * 16, -270 * 16);
        return;
    }
    // Scaled to cover: the picture fills the card and its overflow is cut off.
    const QSizeF size =
        QSizeF(_image.size()).scaled(QSizeF(this->size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2),
                        size);
    painter.drawImage(target, _image);
}

void ScenarioSduiImageCard::mouseReleaseEvent(QMouseEvent* event) {
    if (_state != State::failed && event->button() == Qt::LeftButton &&
        rect().contains(event->pos()))
        ScenarioSduiComponentRegistry::_openImageViewer(this, _source, _remote);
    QWidget::mouseReleaseEvent(event);
}

}  // namespace velmora
