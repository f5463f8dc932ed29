#include "chat/widgets/card/sub_widgets/card_shell.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "framework/constants/app_colors.h"
#include "framework/widgets/common_image_view.h"

namespace chat {

namespace {

// The 32 × 32 round close button of the patient frame.
class CloseButton : public QAbstractButton {
public:
    CloseButton(const CardViewThemeData& theme, QWidget* parent)
        : QAbstractButton(parent), _theme(theme) {
        setFixedSize(32, 32);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("关闭"));
    }
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(hasFocus() ? framework::AppColors::mainColor() : _theme.closeButtonBorder,
                      hasFocus() ? 2 : 1));
        p.setBrush(_theme.closeButtonFill);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.setPen(QPen(_theme.closeIconColor, 2, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = QRectF(rect()).center();
        const double half = 5.5;
        p.drawLine(c + QPointF(-half, -half), c + QPointF(half, half));
        p.drawLine(c + QPointF(-half, half), c + QPointF(half, -half));
    }

private:
    CardViewThemeData _theme;
};

}  // namespace

CardShell::CardShell(ShowType showType, CardViewThemeData theme, QWidget* body, QString title,
                     std::function<void()> onClose, QWidget* trailing, QWidget* parent)
    : QWidget(parent),
      _showType(showType),
      _theme(std::move(theme)),
      _body(body),
      _trailing(trailing) {
    if (_showType == ShowType::patient) {
        _decoration =
            new framework::CommonImageView(std::nullopt, _theme.decorationAsset, std::nullopt, 220,
                                           std::nullopt, 0, framework::BoxFit::fill, this);
    }
    if (_trailing) _trailing->setParent(this);
    if (_body) _body->setParent(this);
    if (_showType == ShowType::patient) {
        _title = new QLabel(title);
        _title->setAlignment(Qt::AlignCenter);
        QFont f = _title->font();
        f.setPixelSize(18);
        f.setWeight(QFont::Bold);
        _title->setFont(f);
        _title->setStyleSheet(
            QStringLiteral("color: %1;").arg(framework::AppColors::mainColor().name()));
        _title->setTextFormat(Qt::PlainText);
        auto* close = new CloseButton(_theme, nullptr);
        _close = close;
        connect(close, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] {
            if (onClose) onClose();
        });
        _header = new CardActionBar(_title, close, {.padding = QMargins(16, 10, 16, 10)}, this);
    }
}

QRectF CardShell::panelRect() const {
    return QRectF(_theme.panelSideMargin, _theme.panelTopOffset,
                  width() - 2 * _theme.panelSideMargin, height() - _theme.panelTopOffset);
}

void CardShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (_showType == ShowType::doctor) {
        if (_body) _body->setGeometry(rect());
        if (_trailing) _trailing->hide();
        return;
    }
    if (_decoration) _decoration->setGeometry(width() - 220, int(_theme.headerTopInset), 220, 220);
    if (_trailing) {
        const QSize s = _trailing->sizeHint();
        _trailing->setGeometry(width() - 80 - s.width(), int(_theme.headerTopInset), s.width(),
                               s.height());
    }
    const QRectF panel = panelRect();
    if (_body) {
        _body->setGeometry(
            panel.adjusted(0, _theme.panelTopPadding, 0, -_theme.panelBottomPadding).toRect());
    }
    if (_header) {
        const int h = _header->heightForWidth(width());
        _header->setGeometry(0, int(_theme.headerTopInset), width(), h);
        _header->raise();
    }
}

void CardShell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_showType == ShowType::doctor) {
        p.fillRect(rect(), _theme.backgroundColor);
        return;
    }
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, _theme.gradientTop);
    gradient.setColorAt(1, _theme.gradientBottom);
    p.fillRect(rect(), gradient);
    const QRectF panel = panelRect();
    QPainterPath shape;
    const double r = _theme.panelTopRadius;
    shape.moveTo(panel.left(), panel.bottom());
    shape.lineTo(panel.left(), panel.top() + r);
    shape.quadTo(panel.topLeft(), QPointF(panel.left() + r, panel.top()));
    shape.lineTo(panel.right() - r, panel.top());
    shape.quadTo(panel.topRight(), QPointF(panel.right(), panel.top() + r));
    shape.lineTo(panel.right(), panel.bottom());
    shape.closeSubpath();
    for (int i = 1; i <= 4; ++i) {
        p.fillPath(shape.translated(0, -i), QColor(0, 0, 0, 4));
    }
    p.fillPath(shape, _theme.panelColor);
}

}  // namespace chat
