#include "chat/widgets/card/pdf_card.h"

#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "chat/widgets/card/card_view.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "framework/data/network/network_image_cache.h"
#include "framework/platform/owner_bound.h"

namespace chat {

PdfCard::PdfCard(models::PdfInfoMessage message, Pressed onPressed, QWidget* parent)
    : QWidget(parent) {
    const auto& info = message.info;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(10, 10, 10, 10);
    _box = new QWidget;
    auto* boxLayout = new QVBoxLayout(_box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    if (info.url.isEmpty()) {
        _empty = new QLabel(QStringLiteral("暂无PDF内容"));
        _empty->setAlignment(Qt::AlignCenter);
        boxLayout->addWidget(_empty);
    } else {
        _document = new QPdfDocument(this);
        _viewer = new QPdfView;
        _viewer->setPageMode(QPdfView::PageMode::MultiPage);
        _viewer->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        _viewer->setDocument(_document);
        _viewer->viewport()->installEventFilter(this);
        boxLayout->addWidget(_viewer);
        framework::bindTo(
            this,
            framework::NetworkImageCache::instance().fetch(info.url, {}, nullptr, kMaxPdfBytes),
            [this](std::optional<QByteArray> bytes) {
                if (bytes) {
                    _bytes.setData(*bytes);
                    _bytes.open(QIODevice::ReadOnly);
                    _document->load(&_bytes);
                }
                _settled = true;
            },
            QStringLiteral("pdf card"));
    }
    column->addWidget(_box);
    column->addStretch();

    if (!info.options.isEmpty()) {
        _bar = new CardActionBar(optionContinueActions(info.options, onPressed),
                                 {.padding = QMargins(16, 8, 16, 8)});
    }
    auto* stage = new CardStageContainer(CardStage::anchoredFooter, body, _bar, {}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);
}

void PdfCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _box->setFixedHeight(std::max(120, cardViewHeight(this) - 206));
}

bool PdfCard::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl and the wheel zoom; the plain wheel scrolls the pages.
    if (_viewer && watched == _viewer->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const double factor = wheel->angleDelta().y() > 0 ? 1.15 : 1 / 1.15;
            _viewer->setZoomMode(QPdfView::ZoomMode::Custom);
            _viewer->setZoomFactor(std::clamp(_viewer->zoomFactor() * factor, 0.25, 6.0));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace chat
