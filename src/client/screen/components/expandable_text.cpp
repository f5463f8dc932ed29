#include "client/screen/components/expandable_text.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "framework/constants/app_colors.h"

namespace client {

namespace {

const QString kEllipsis = QStringLiteral("… ");

// Lays `text` out in lines of `width`, at most `maxLines` of them (0: all); returns the lines'
// total height and, through `complete`, whether every character was placed.
qreal layOut(QTextLayout& layout, qreal width, int maxLines, bool* complete) {
    qreal y = 0;
    int lines = 0;
    layout.beginLayout();
    while (maxLines == 0 || lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        line.setPosition({0, y});
        y += line.height();
        ++lines;
    }
    layout.endLayout();
    if (complete) {
        const int count = layout.lineCount();
        const QTextLine last = count > 0 ? layout.lineAt(count - 1) : QTextLine();
        *complete = count == 0 || last.textStart() + last.textLength() >= layout.text().size();
    }
    return y;
}

QString shownText(QString text) {
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

}  // namespace

struct ExpandableText::Measured {
    int width = -1;
    bool cut = false;
    QTextLayout layout;
    QRectF link;
    QString linkText;
    int height = 0;
};

ExpandableText::ExpandableText(QString text, int maxLines, Links links, QWidget* parent)
    : QWidget(parent),
      _text(std::move(text)),
      _maxLines(std::max(1, maxLines)),
      _links(std::move(links)),
      _color(Qt::black) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

ExpandableText::~ExpandableText() = default;

void ExpandableText::setText(const QString& text) {
    if (_text == text) return;
    _text = text;
    invalidate();
}

void ExpandableText::setTextColor(const QColor& color) {
    _color = color;
    update();
}

void ExpandableText::setExpanded(bool expanded) {
    if (_expanded == expanded) return;
    _expanded = expanded;
    invalidate();
    Q_EMIT expandedChanged(expanded);
}

bool ExpandableText::isCut() const { return measure(width()).cut; }
QString ExpandableText::linkText() const { return measure(width()).linkText; }
QRect ExpandableText::linkRect() const { return measure(width()).link.toAlignedRect(); }

const ExpandableText::Measured& ExpandableText::measure(int width) const {
    if (_measured && _measured->width == width) return *_measured;
    auto m = std::make_unique<Measured>();
    m->width = width;
    const qreal w = std::max(1, width);
    const QFont f = font();
    const QFontMetricsF metrics(f);
    const QString text = shownText(_text);

    QTextLayout probe(text, f);
    bool complete = false;
    layOut(probe, w, _maxLines, &complete);
    m->cut = !complete;

    if (!m->cut) {
        m->layout.setText(text);
    } else if (_expanded) {
        m->linkText = _links.collapse;
        m->layout.setText(text);
    } else {
        // The last shown line keeps what fits beside "… " and the link.
        m->linkText = _links.expand;
        const QTextLine last = probe.lineAt(probe.lineCount() - 1);
        const qreal room = w - metrics.horizontalAdvance(kEllipsis + m->linkText);
        QTextLayout tail(text.mid(last.textStart()), f);
        tail.beginLayout();
        QTextLine fitted = tail.createLine();
        fitted.setLineWidth(std::max<qreal>(1, room));
        tail.endLayout();
        QString kept = text.left(last.textStart() + fitted.textLength());
        while (kept.endsWith(QChar::LineSeparator)) kept.chop(1);
        m->layout.setText(kept + kEllipsis);
    }
    m->layout.setFont(f);
    qreal height = layOut(m->layout, w, 0, nullptr);
    if (!m->linkText.isEmpty()) {
        const qreal linkWidth = metrics.horizontalAdvance(m->linkText);
        const int count = m->layout.lineCount();
        QTextLine last = m->layout.lineAt(count - 1);
        qreal x = last.naturalTextWidth();
        qreal y = last.y();
        if (x + linkWidth > w) {
            x = 0;
            y += last.height();
            height += last.height();
        }
        m->link = QRectF(x, y, linkWidth, metrics.height());
    }
    m->height = int(std::ceil(height));
    _measured = std::move(m);
    return *_measured;
}

void ExpandableText::invalidate() {
    _measured.reset();
    updateGeometry();
    update();
}

int ExpandableText::heightForWidth(int width) const { return measure(width).height; }

QSize ExpandableText::sizeHint() const {
    const int w = width() > 0 ? width() : 200;
    return {w, heightForWidth(w)};
}

QSize ExpandableText::minimumSizeHint() const { return {0, heightForWidth(std::max(1, width()))}; }

void ExpandableText::paintEvent(QPaintEvent*) {
    const Measured& m = measure(width());
    QPainter painter(this);
    painter.setPen(_color);
    m.layout.draw(&painter, {0, 0});
    if (!m.linkText.isEmpty()) {
        painter.setPen(framework::AppColors::mainColor());
        const QFontMetricsF metrics(font());
        painter.drawText(QPointF(m.link.x(), m.link.y() + metrics.ascent()), m.linkText);
    }
}

void ExpandableText::mouseReleaseEvent(QMouseEvent* event) {
    if (!linkText().isEmpty() && linkRect().contains(event->position().toPoint())) {
        setExpanded(!_expanded);
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ExpandableText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (_measured && _measured->width != width()) updateGeometry();
}

void ExpandableText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) invalidate();
    QWidget::changeEvent(event);
}

}  // namespace client
