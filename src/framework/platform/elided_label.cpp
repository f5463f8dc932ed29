#include "framework/platform/elided_label.h"

#include <QEvent>
#include <QTextLayout>

namespace framework {

ElidedLabel::ElidedLabel(QString text, int maxLines, QWidget* parent)
    : QLabel(parent), _full(std::move(text)), _maxLines(qMax(1, maxLines)) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setWordWrap(false);
    relayout();
}

void ElidedLabel::setFullText(const QString& text) {
    _full = text;
    relayout();
}

QSize ElidedLabel::minimumSizeHint() const {
    const QFontMetrics m(font());
    return {0,
            m.lineSpacing() * (_maxLines > 1 ? qMin(_maxLines, int(text().count('\n')) + 1) : 1)};
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics m(font());
    const int lines = qMax(1, int(text().count('\n')) + 1);
    return {m.horizontalAdvance(_full) + 2, m.lineSpacing() * lines};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    relayout();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) relayout();
}

void ElidedLabel::relayout() {
    const QFontMetrics m(font());
    const int width =
        contentsRect().width() > 0 ? contentsRect().width() : m.horizontalAdvance(_full) + 2;
    QStringList lines;
    QTextLayout layout(_full, font());
    layout.beginLayout();
    int start = 0;
    while (lines.size() < _maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        if (lines.size() == _maxLines - 1) {
            lines << m.elidedText(_full.mid(line.textStart()), Qt::ElideRight, width);
            start = int(_full.size());
            break;
        }
        lines << _full.mid(line.textStart(), line.textLength()).trimmed();
        start = line.textStart() + line.textLength();
    }
    layout.endLayout();
    Q_UNUSED(start);
    const QString shown = lines.join('\n');
    if (shown != text()) {
        QLabel::setText(shown);
        updateGeometry();
    }
}

}  // namespace framework
