#include "velmora/widgets/part_widgets/attachment_image_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "velmora/widgets/parts/attachment_image_loader.h"

namespace velmora {

namespace {

constexpr int barHeight = 48;

}  // namespace

AttachmentImagePage* AttachmentImagePage::open(QWidget* context, const QString& path, bool remote) {
    auto* page = new AttachmentImagePage(context ? context->window() : nullptr);
    QCoro::Task<QImage> loading = remote ? AttachmentImageLoader::loadRemote(path, 0)
                                         : AttachmentImageLoader::loadLocal(path, 0);
    framework::bindTo(
        page, std::move(loading), [page](QImage image) { page->show(std::move(image)); },
        QStringLiteral("Attachment image page"));
    page->QWidget::show();
    page->raise();
    page->setFocus();
    return page;
}

AttachmentImagePage::AttachmentImagePage(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("attachmentImagePage"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("attachmentImageBack"));
    back->setIcon(framework::kitIcon(QStringLiteral("arrow_back"), Qt::white, 22));
    back->setAutoRaise(true);
    back->setGeometry(8, 8, 32, 32);
    connect(back, &QToolButton::clicked, this, &QWidget::close);
    if (window) {
        window->installEventFilter(this);
        setGeometry(window->rect());
    }
}

void AttachmentImagePage::show(QImage image) {
    _image = std::move(image);
    _state = _image.isNull() ? State::Failed : State::Ready;
    update();
}

bool AttachmentImagePage::event(QEvent* event) {
    // The page below may bind Esc to going back; over it, Esc only closes the picture.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool AttachmentImagePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void AttachmentImagePage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRectF body(0, barHeight, width(), height() - barHeight);
    if (_state == State::Failed) {
        const QPixmap icon = framework::kitIconPixmap(QStringLiteral("image_not_supported"),
                                                      Qt::white, 64, devicePixelRatioF());
        painter.drawPixmap(body.center() - QPointF(32, 32), icon);
        return;
    }
    if (_state != State::Ready) return;
    const QSizeF fitted = QSizeF(_image.size()).scaled(body.size(), Qt::KeepAspectRatio);
    const QSizeF shown =
        (_image.width() <= body.width() && _image.height() <= body.height() ? QSizeF(_image.size())
                                                                            : fitted) *
        _zoom;
    QRectF target(QPointF(0, 0), shown);
    target.moveCenter(body.center() + _pan);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(body);
    painter.drawImage(target, _image);
}

void AttachmentImagePage::wheelEvent(QWheelEvent* event) {
    const qreal steps = event->angleDelta().y() / 120.0;
    _zoom = std::clamp(_zoom * std::pow(1.2, steps), 0.5, 8.0);
    update();
}

void AttachmentImagePage::mousePressEvent(QMouseEvent* event) {
    _dragFrom = event->position() - _pan;
}

void AttachmentImagePage::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    _pan = event->position() - _dragFrom;
    update();
}

void AttachmentImagePage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

}  // namespace velmora
