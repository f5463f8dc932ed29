#include "chat/widgets/card/sub_widgets/card_action_bar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <cmath>

namespace chat {

namespace {

constexpr QRgb kAccent = 0xFF1E88E5;
constexpr int kGap = 12;
constexpr double kMinButtonWidth = 120;
constexpr double kLabelSize = 16;
constexpr double kSmallestLabelSize = 10;

QFont labelFont(double size) {
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(QFont::DemiBold);
    return font;
}

}  // namespace

CardActionSpec CardActionSpec::continueAction(std::function<void()> onPressed, QString label) {
    return {
        std::move(label), std::move(onPressed), CardActionIcon::none, std::nullopt, true, false};
}

CardActionSpec CardActionSpec::confirmAction(std::function<void()> onPressed, QString label) {
    return {
        std::move(label), std::move(onPressed), CardActionIcon::none, std::nullopt, true, false};
}

QList<CardActionSpec> optionContinueActions(
    const QList<framework::OptionItem>& options,
    const std::function<void(const QString& text, int index, bool flag)>& onPressed) {
    QList<CardActionSpec> actions;
    for (int i = 0; i < options.size(); ++i) {
        const QString text = options[i].displayText();
        actions.append(CardActionSpec::continueAction(
            [onPressed, text, i] {
                if (onPressed) onPressed(text, i, true);
            },
            text));
    }
    return actions;
}

CardActionSpec CardActionSpec::backAction(std::function<void()> onPressed) {
    return {QStringLiteral("上一步"),
            std::move(onPressed),
            CardActionIcon::backChevron,
            12.0,
            false,
            true};
}

CardActionButton::CardActionButton(CardActionSpec spec, QWidget* parent)
    : QAbstractButton(parent), _spec(std::move(spec)) {
    setText(_spec.label);
    setEnabled(bool(_spec.onPressed));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_spec.onPressed) _spec.onPressed();
    });
}

QColor CardActionButton::fillColor() const {
    return _spec.primary ? QColor::fromRgba(kAccent) : QColor(Qt::white);
}

QColor CardActionButton::contentColor() const {
    return _spec.primary ? QColor(Qt::white) : QColor::fromRgba(kAccent);
}

namespace {

double iconExtent(const CardActionSpec& spec) {
    return spec.icon == CardActionIcon::none ? 0 : spec.iconSize.value_or(18) + 6;
}

}  // namespace

double CardActionButton::labelFontSize() const {
    // The icon and the label shrink together, inside the drawn box (inset by 1 on either side);
    // whole pixels, since the font takes no fraction of one.
    const double available = width() - 2 - 48;
    const double natural =
        iconExtent(_spec) + QFontMetricsF(labelFont(kLabelSize)).horizontalAdvance(_spec.label);
    if (natural <= available || natural <= 0) return kLabelSize;
    return std::max(kSmallestLabelSize,
                    std::floor(kLabelSize * std::max(0.0, available) / natural));
}

QString CardActionButton::drawnLabel() const {
    const double fontSize = labelFontSize();
    const double icon = iconExtent(_spec) * fontSize / kLabelSize;
    const double room = std::max(0.0, width() - 2 - 48 - icon);
    return QFontMetricsF(labelFont(fontSize)).elidedText(_spec.label, Qt::ElideRight, room);
}

QSize CardActionButton::sizeHint() const {
    const double label = QFontMetricsF(labelFont(kLabelSize)).horizontalAdvance(_spec.label);
    // The drawn box is inset by 1 on either side.
    return {int(std::ceil(label + iconExtent(_spec) + 48 + 2)), kHeight};
}

void CardActionButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (isEnabled()) click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CardActionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -3);
    QPainterPath shape;
    shape.addRoundedRect(box, 18, 18);
    const double opacity = isEnabled() ? 1.0 : 0.45;
    p.setOpacity(opacity);
    if (_spec.outlined) {
        p.setPen(QPen(_spec.primary ? fillColor() : contentColor(), 1));
        p.setBrush(Qt::NoBrush);
    } else {
        // Raised: a soft shadow under the fill.
        p.fillPath(shape.translated(0, 2), QColor(0, 0, 0, isDown() ? 20 : 40));
        p.setPen(Qt::NoPen);
        p.setBrush(fillColor());
    }
    p.drawPath(shape);
    if (hasFocus()) {
        // In the content colour: on a filled primary button the accent would not show.
        p.setPen(QPen(contentColor(), 2, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(3, 3, -3, -3), 15, 15);
    }

    const double fontSize = labelFontSize();
    const double scale = fontSize / kLabelSize;
    const QFont font = labelFont(fontSize);
    const QFontMetricsF metrics(font);
    const double icon = iconExtent(_spec) * scale;
    const QString label = drawnLabel();
    const double contentWidth = icon + metrics.horizontalAdvance(label);
    double x = box.center().x() - contentWidth / 2;
    const double cy = box.center().y();
    p.setPen(QPen(contentColor(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (_spec.icon == CardActionIcon::backChevron) {
        const double s = _spec.iconSize.value_or(18) * scale;
        QPainterPath chevron;
        chevron.moveTo(x + s * 0.65, cy - s / 2);
        chevron.lineTo(x + s * 0.2, cy);
        chevron.lineTo(x + s * 0.65, cy + s / 2);
        p.drawPath(chevron);
        x += icon;
    }
    p.setFont(font);
    p.drawText(QRectF(x, box.top(), box.right() - x, box.height()),
               Qt::AlignLeft | Qt::AlignVCenter, label);
}

QList<CardActionSpec> CardActionBar::ordered(QList<CardActionSpec> actions) {
    if (actions.size() < 2) return actions;
    std::stable_partition(actions.begin(), actions.end(),
                          [](const CardActionSpec& a) { return !a.primary; });
    return actions;
}

CardActionBar::CardActionBar(QList<CardActionSpec> actions, Options options, QWidget* parent)
    : QWidget(parent), _options(options) {
    for (CardActionSpec& spec : ordered(std::move(actions))) {
        _buttons.append(new CardActionButton(std::move(spec), this));
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

CardActionBar::CardActionBar(QWidget* title, QWidget* trailing, Options options, QWidget* parent)
    : QWidget(parent), _header(true), _title(title), _trailing(trailing), _options(options) {
    if (_title) _title->setParent(this);
    if (_trailing) _trailing->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int CardActionBar::arrange(int width, bool apply) {
    const QMargins& pad = _options.padding;
    const int w = std::max(0, width - pad.left() - pad.right());
    const int top = pad.top();
    if (_header) {
        const QSize trailing = _trailing ? _trailing->sizeHint() : QSize();
        const int titleWidth = std::max(0, w - (_trailing ? trailing.width() + kGap : 0));
        const int titleHeight = _title ? _title->sizeHint().height() : 0;
        const int h = std::max(titleHeight, trailing.height());
        if (apply) {
            if (_title) _title->setGeometry(pad.left(), top, titleWidth, h);
            if (_trailing) {
                _trailing->setGeometry(pad.left() + w - trailing.width(),
                                       top + (h - trailing.height()) / 2, trailing.width(),
                                       trailing.height());
            }
        }
        return h + pad.top() + pad.bottom();
    }
    const int n = int(_buttons.size());
    if (n == 0) return pad.top() + pad.bottom();
    const double available = double(w) - (n - 1) * kGap;
    const int h = CardActionButton::kHeight;
    const auto place = [&](int i, double x, double y, double bw) {
        if (apply)
            _buttons[i]->setGeometry(int(std::lround(x)), int(std::lround(y)), int(std::lround(bw)),
                                     h);
    };
    bool stacked = false;
    if (n == 1) {
        place(0, pad.left(), top, w);
    } else if (n == 2 && _options.leadingWidth && available > *_options.leadingWidth) {
        place(0, pad.left(), top, *_options.leadingWidth);
        place(1, pad.left() + *_options.leadingWidth + kGap, top,
              available - *_options.leadingWidth);
    } else if (available <= 0 || available / n >= kMinButtonWidth) {
        const double each = std::max(0.0, available / n);
        for (int i = 0; i < n; ++i) place(i, pad.left() + i * (each + kGap), top, each);
    } else {
        stacked = true;
        for (int i = 0; i < n; ++i) place(i, pad.left(), top + i * (h + kGap), w);
    }
    if (apply) _stacked = stacked;
    const int rows = stacked ? n : 1;
    return rows * h + (rows - 1) * kGap + pad.top() + pad.bottom();
}

int CardActionBar::heightForWidth(int width) const {
    return const_cast<CardActionBar*>(this)->arrange(width, false);
}

QSize CardActionBar::sizeHint() const {
    int width = _options.padding.left() + _options.padding.right();
    for (const CardActionButton* b : _buttons) width += b->sizeHint().width() + kGap;
    return {width, heightForWidth(std::max(width, 240))};
}

void CardActionBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wasStacked = _stacked;
    arrange(width(), true);
    // Stacking changes the height the bar needs at this width.
    if (wasStacked != _stacked) updateGeometry();
}

}  // namespace chat
