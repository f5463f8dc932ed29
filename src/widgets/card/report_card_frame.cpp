#include "widgets/card/report_card_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/widgets/containers.h"

namespace widgets {

namespace {

constexpr double kRadius = 15;

// The gradient bar under a card's body, rounded at its bottom corners only.
class FooterBar : public QWidget {
public:
    FooterBar() { setAttribute(Qt::WA_StyledBackground, false); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, width(), 0);
        QColor blue(0xEC, 0xF3, 0xFF);
        blue.setAlphaF(0.9);
        QColor white(Qt::white);
        white.setAlphaF(0.9);
        gradient.setColorAt(0, blue);
        gradient.setColorAt(0.5, white);
        gradient.setColorAt(1, Qt::white);
        QPainterPath path;
        const QRectF r = rect();
        path.moveTo(r.topLeft());
        path.lineTo(r.topRight());
        path.lineTo(r.right(), r.bottom() - kRadius);
        path.quadTo(r.bottomRight(), QPointF(r.right() - kRadius, r.bottom()));
        path.lineTo(r.left() + kRadius, r.bottom());
        path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - kRadius));
        path.closeSubpath();
        p.fillPath(path, gradient);
    }
};

}  // namespace

ReportCardFrame::ReportCardFrame(QWidget* body, QString footer, QList<QWidget*> trailing,
                                 ReportCardFrameOptions options, QWidget* parent)
    : QWidget(parent) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (options.title) {
        column->addSpacing(5);
        auto* title = new QLabel(*options.title);
        title->setObjectName(QStringLiteral("cardTitle"));
        QFont font = title->font();
        font.setPixelSize(18);
        font.setWeight(QFont::ExtraBold);
        title->setFont(font);
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        column->addWidget(title);
    }
    column->addWidget(body);
    column->addSpacing(20);

    auto* bar = new FooterBar;
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(15, 0, 0, 10);
    _footer = new framework::ElidedLabel(footer);
    _footer->setObjectName(QStringLiteral("cardFooter"));
    // A card of natural width is as wide as its footer text; a narrower one cuts it.
    _footer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QFont footerFont = _footer->font();
    footerFont.setPixelSize(16);
    _footer->setFont(footerFont);
    QPalette palette = _footer->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0, 138));
    _footer->setPalette(palette);
    barRow->addWidget(_footer, 1);
    for (QWidget* t : trailing) barRow->addWidget(t);
    column->addWidget(bar);

    framework::CommonContainerOptions frame;
    frame.radius = kRadius;
    frame.padding = 0;
    frame.margin = options.margin;
    frame.color = options.color;
    frame.selected = options.selected;
    frame.noBorder = !options.selected;
    auto* card = new framework::CommonContainer(content, options.width.value_or(0), frame, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

QPushButton* ReportCardFrame::footerButton(const QString& text, bool enabled) {
    auto* button = new QPushButton(text);
    button->setObjectName(QStringLiteral("cardAction"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    if (!enabled) button->setStyleSheet(QStringLiteral("color: grey;"));
    return button;
}

QWidget* ReportCardFrame::spacer(int width, int height) {
    auto* space = new QWidget;
    space->setFixedSize(width, height);
    return space;
}

}  // namespace widgets
