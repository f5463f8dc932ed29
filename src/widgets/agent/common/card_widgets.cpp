#include "widgets/agent/common/card_widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/theme/text_colour.h"
#include "widgets/agent/common/card_icons.h"
#include "widgets/markdown/drisk_markdown.h"

namespace widgets {

namespace {

void applyCardStyle(QLabel* label, const framework::TextStyle& style) {
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font(label->font()));
    framework::setTextColour(label, style.color.isValid() ? style.color : darkText());
}

class DividerLine : public QWidget {
public:
    DividerLine(double thickness, QWidget* parent) : QWidget(parent), _thickness(thickness) {
        setFixedHeight(qMax(1, qCeil(thickness)));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const double h = qMax(_thickness, 1.0 / devicePixelRatioF());
        p.fillRect(QRectF(0, 0, width(), h), QColor(0xE0, 0xE0, 0xE0));
    }

private:
    double _thickness;
};

}  // namespace

framework::TextStyle cardStyle(double size, QColor color, int weight) {
    framework::TextStyle style;
    style.size = size;
    style.color = color;
    style.weight = weight;
    return style;
}

QColor darkText() { return QColor(0, 0, 0, 222); }
QColor greyText() { return QColor(0, 0, 0, 138); }

QLabel* cardLabel(const QString& text, const framework::TextStyle& style, QWidget* parent) {
    auto* label = new QLabel(parent);
    applyCardStyle(label, style);
    label->setWordWrap(true);
    label->setText(text);
    return label;
}

framework::ElidedLabel* elidedCardLabel(const QString& text, const framework::TextStyle& style,
                                        int maxLines, QWidget* parent) {
    auto* label = new framework::ElidedLabel(text, maxLines, parent);
    applyCardStyle(label, style);
    label->setToolTip(text.toHtmlEscaped());
    return label;
}

DriskMarkdown* cardMarkdown(const QString& text, const framework::TextStyle& style,
                            QWidget* parent) {
    auto* view = new DriskMarkdown(parent);
    view->setStyle(style);
    view->setContent(text);
    return view;
}

QLabel* cardIcon(const QString& icon, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    const qreal dpr = label->devicePixelRatioF();
    label->setPixmap(cardIconPixmap(icon, color, size, dpr));
    label->setFixedSize(size, size);
    return label;
}

QWidget* thinDivider(double thickness, QWidget* parent) {
    return new DividerLine(thickness, parent);
}

QVBoxLayout* cardColumn(QWidget* host, int spacing) {
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

TapLabel::TapLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setCursor(Qt::PointingHandCursor);
}

void TapLabel::mousePressEvent(QMouseEvent* event) {
    _pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TapLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    if (std::exchange(_pressed, false) && inside) Q_EMIT tapped();
    event->accept();
}

TapBox::TapBox(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

void TapBox::mousePressEvent(QMouseEvent* event) {
    _pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TapBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    if (std::exchange(_pressed, false) && inside) Q_EMIT tapped();
    event->accept();
}

}  // namespace widgets

namespace widgets {

QWidget* setCardBody(QWidget* owner, QWidget* old, QWidget* body) {
    if (!owner->layout()) {
        auto* root = new QVBoxLayout(owner);
        root->setContentsMargins(0, 0, 0, 0);
        root->setSpacing(0);
    }
    // Deleted later: the rebuild may run inside an event of a widget of the old body.
    if (old) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    owner->layout()->addWidget(body);
    return body;
}

}  // namespace widgets

#include "framework/widgets/containers.h"
#include "widgets/agent/agent_card_title.h"

namespace widgets {

QWidget* plainCardBox(QWidget* child, double width, double radius) {
    framework::CommonContainerOptions box;
    box.margin = 0;
    box.radius = radius;
    box.noBorder = true;
    return new framework::CommonContainer(child, width, box);
}

QWidget* titledCard(const QString& icon, const QString& title, QWidget* body, double width,
                    double radius, int spacing) {
    auto* column = new QWidget;
    auto* layout = cardColumn(column, spacing);
    layout->addWidget(new AgentCardTitle(icon, false, title, {}, column));
    layout->addWidget(thinDivider(0.2, column));
    layout->addWidget(body);
    return plainCardBox(column, width, radius);
}

QWidget* blueChip(const QString& text, QWidget* parent) {
    framework::TagContainerOptions chip;
    chip.color = QColor(0x21, 0x96, 0xF3, 80);
    chip.maxRadius = true;
    chip.marginRight = 0;
    return new framework::TagContainer(cardLabel(text, cardStyle(14, darkText())), chip, parent);
}

}  // namespace widgets
