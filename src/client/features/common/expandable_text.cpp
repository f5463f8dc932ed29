#include "client/features/common/expandable_text.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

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
    // The whole shown text; cut and collapsed, the probe whose lines before the last are drawn.
    std::unique_ptr<QTextLayout> body;
    int bodyLines = -1;  // -1: all of them
    // Cut and collapsed: the last line as far as it fits beside "… " and the link.
    std::unique_ptr<QTextLayout> lastLine;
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
    // Layouts ask at a few widths in turn (the width offered, then the one given): each is kept.
    const auto kept = std::find_if(_measured.begin(), _measured.end(),
                                   [width](const auto& m) { return m->width == width; });
    if (kept != _measured.end()) return **kept;
    auto m = std::make_unique<Measured>();
    m->width = width;
    const qreal w = std::max(1, width);
    const QFont f = font();
    const QFontMetricsF metrics(f);
    const QString text = shownText(_text);

    // The probe's lines are kept: shown as they are, or all but its last when the text is cut.
    auto probe = std::make_unique<QTextLayout>(text, f);
    bool complete = false;
    qreal height = layOut(*probe, w, _maxLines, &complete);
    m->cut = !complete;

    QTextLine last;
    if (!m->cut) {
        m->body = std::move(probe);
    } else if (_expanded) {
        m->linkText = _links.collapse;
        m->body = std::make_unique<QTextLayout>(text, f);
        height = layOut(*m->body, w, 0, nullptr);
    } else {
        // The last shown line keeps what fits beside "… " and the link; only that line is laid
        // out again.
        m->linkText = _links.expand;
        const QTextLine probeLast = probe->lineAt(probe->lineCount() - 1);
        const qreal room = w - metrics.horizontalAdvance(kEllipsis + m->linkText);
        const QString lastText = text.mid(probeLast.textStart(), probeLast.textLength());
        QTextLayout tail(lastText, f);
        tail.beginLayout();
        QTextLine fitted = tail.createLine();
        fitted.setLineWidth(std::max<qreal>(1, room));
        tail.endLayout();
        QString kept = lastText.left(fitted.textLength());
        while (kept.endsWith(QChar::LineSeparator)) kept.chop(1);
        m->lastLine = std::make_unique<QTextLayout>(kept + kEllipsis, f);
        m->lastLine->beginLayout();
        QTextLine line = m->lastLine->createLine();
        line.setLineWidth(w);
        line.setPosition({0, probeLast.y()});
        m->lastLine->endLayout();
        height = probeLast.y() + line.height();
        m->bodyLines = probe->lineCount() - 1;
        m->body = std::move(probe);
        last = line;
    }
    if (!last.isValid() && m->body->lineCount() > 0) {
        last = m->body->lineAt(m->body->lineCount() - 1);
    }
    if (!m->linkText.isEmpty() && last.isValid()) {
        const qreal linkWidth = metrics.horizontalAdvance(m->linkText);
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
    if (_measured.size() == kKeptWidths) _measured.erase(_measured.begin());
    _measured.push_back(std::move(m));
    return *_measured.back();
}

void ExpandableText::invalidate() {
    _measured.clear();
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
    if (m.bodyLines < 0) {
        m.body->draw(&painter, {0, 0});
    } else {
        for (int i = 0; i < m.bodyLines; ++i) m.body->lineAt(i).draw(&painter, {0, 0});
        m.lastLine->draw(&painter, {0, 0});
    }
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
    if (!_measured.empty() && _measured.back()->width != width()) updateGeometry();
}

void ExpandableText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) invalidate();
    QWidget::changeEvent(event);
}

}  // namespace client
