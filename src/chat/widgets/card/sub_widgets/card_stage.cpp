#include "chat/widgets/card/sub_widgets/card_stage.h"

#include <QGraphicsOpacityEffect>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace chat {

namespace {

// A scroll area whose content can end above a footer that lies over its lower end.
class StageScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    void setBottomRoom(int room) {
        if (viewportMargins().bottom() != room) setViewportMargins(0, 0, 0, room);
    }
};

}  // namespace

QString cardStageName(CardStage stage) {
    switch (stage) {
        case CardStage::timeline:
            return QStringLiteral("CardStage.timeline");
        case CardStage::inlineFooter:
            return QStringLiteral("CardStage.inlineFooter");
        case CardStage::anchoredFooter:
            return QStringLiteral("CardStage.anchoredFooter");
    }
    return {};
}

CardStageContainer::CardStageContainer(CardStage stage, QWidget* body, QWidget* footer,
                                       CardStageOptions options, QWidget* parent)
    : QWidget(parent), _stage(stage), _body(body), _footer(footer), _options(options) {
    if (_body && !_options.bodyScrollsItself) {
        _scroll = new StageScrollArea(this);
        _scroll->setFrameShape(QFrame::NoFrame);
        _scroll->setWidgetResizable(true);
        _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _scroll->setWidget(_body);
        // The scroll area keeps a body's changed hint to itself; the stage passes it on.
        _scroll->viewport()->installEventFilter(this);
        applyScrollBarPolicy();
        // The bar's room stays (see applyScrollBarPolicy); the bar shows only while there is
        // something to scroll, and its room shows the body's ground meanwhile.
        _scroll->setAutoFillBackground(true);
        QScrollBar* bar = _scroll->verticalScrollBar();
        connect(bar, &QScrollBar::rangeChanged, bar,
                [bar](int minimum, int maximum) { bar->setVisible(maximum > minimum); });
        bar->setVisible(bar->maximum() > bar->minimum());
    } else if (_body) {
        _body->setParent(this);
    }
    adoptFooter();
}

void CardStageContainer::adoptFooter() {
    _fade = nullptr;
    if (!_footer) return;
    _footer->setParent(this);
    setFooterOpacity(_options.footerOpacity);
    // Drawn above the body where the two overlap.
    _footer->raise();
}

void CardStageContainer::reconfigure(CardStage stage, QWidget* footer, CardStageOptions options) {
    _stage = stage;
    applyScrollBarPolicy();
    options.bodyScrollsItself = _options.bodyScrollsItself;
    _options = options;
    if (footer != _footer) {
        if (_footer && _footer->parentWidget() == this) {
            _footer->hide();
            _footer->setGraphicsEffect(nullptr);
            _footer->setParent(nullptr);
        }
        _footer = footer;
        adoptFooter();
        if (_footer) _footer->show();
    } else {
        setFooterOpacity(_options.footerOpacity);
    }
    arrange();
    updateGeometry();
}

void CardStageContainer::applyScrollBarPolicy() {
    // The timeline grows while a stream arrives: a bar that comes and goes would change the
    // body's width, and every text in it would be laid out again at both widths per piece.
    if (_scroll)
        _scroll->setVerticalScrollBarPolicy(_stage == CardStage::timeline ? Qt::ScrollBarAlwaysOn
                                                                          : Qt::ScrollBarAsNeeded);
}

QWidget* CardStageContainer::bodySlot() const {
    return _scroll ? static_cast<QWidget*>(_scroll) : _body;
}

void CardStageContainer::setFooterOpacity(double opacity) {
    if (!_footer) return;
    // A footer at full opacity paints without the effect: on X11 the effect's cached picture
    // missed the repaints of a freshly shown card, which stayed blank until it took focus.
    if (opacity >= 1.0) {
        if (_fade) {
            _fade = nullptr;
            _footer->setGraphicsEffect(nullptr);
        }
        _footer->update();
        return;
    }
    if (!_fade) {
        _fade = new QGraphicsOpacityEffect(_footer);
        _footer->setGraphicsEffect(_fade);
    }
    _fade->setOpacity(opacity);
}

double CardStageContainer::footerOpacity() const { return _fade ? _fade->opacity() : 1; }

int cardNaturalHeight(const QWidget* widget, int width) {
    if (!widget) return 0;
    const int h = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    return std::max(h >= 0 ? h : widget->sizeHint().height(), widget->minimumHeight());
}

int CardStageContainer::heightForWidth(int width) const {
    return cardNaturalHeight(_body, width) + cardNaturalHeight(_footer, width);
}

QSize CardStageContainer::sizeHint() const {
    const int width =
        std::max(_body ? _body->sizeHint().width() : 0, _footer ? _footer->sizeHint().width() : 0);
    return {width, heightForWidth(width)};
}

bool CardStageContainer::event(QEvent* event) {
    // A child whose size hint changed asks its parent to lay out again.
    if (event->type() == QEvent::LayoutRequest) {
        arrange();
        updateGeometry();
    }
    return QWidget::event(event);
}

bool CardStageContainer::eventFilter(QObject* watched, QEvent* event) {
    if (_scroll && watched == _scroll->viewport() && event->type() == QEvent::LayoutRequest) {
        arrange();
        updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}

void CardStageContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void CardStageContainer::arrange() {
    const int w = width();
    const int h = height();
    QWidget* body = bodySlot();
    if (_scroll) _scroll->setFocusPolicy(Qt::StrongFocus);
    const int footerNatural = cardNaturalHeight(_footer, w);
    // The footer lying over the body's lower end covers the body's ground, never its content.
    const bool footerOverBody = _stage == CardStage::anchoredFooter && !_options.unboundedHeight &&
                                !_options.anchoredFooterHeight;
    if (_scroll) {
        static_cast<StageScrollArea*>(_scroll)->setBottomRoom(
            footerOverBody && _footer ? std::min(footerNatural, h) : 0);
    }
    const auto column = [&](int bodyHeight) {
        if (body) body->setGeometry(0, 0, w, bodyHeight);
        if (_footer) _footer->setGeometry(0, bodyHeight, w, footerNatural);
    };
    if (_options.unboundedHeight || _stage == CardStage::inlineFooter) {
        // Natural heights; a bounded inline body gives way to the footer when both do not fit.
        int bodyHeight = cardNaturalHeight(_body, w);
        if (!_options.unboundedHeight)
            bodyHeight = std::min(bodyHeight, std::max(0, h - footerNatural));
        column(bodyHeight);
        return;
    }
    if (_stage == CardStage::timeline) {
        column(std::max(0, h - footerNatural));
        return;
    }
    const int reserved = int(_options.anchoredFooterHeight.value_or(0));
    const int bodyHeight = std::max(0, h - reserved);
    if (body) body->setGeometry(0, 0, w, bodyHeight);
    // A scrolled body the footer covers whole shows nothing: Tab passes it by.
    if (_scroll && (bodyHeight == 0 || (footerOverBody && _footer && footerNatural >= h)))
        _scroll->setFocusPolicy(Qt::NoFocus);
    if (_footer) {
        const int footerHeight =
            _options.anchoredFooterHeight ? int(*_options.anchoredFooterHeight) : footerNatural;
        _footer->setGeometry(0, h - footerHeight, w, footerHeight);
    }
}

}  // namespace chat
