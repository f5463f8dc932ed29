#include "framework/platform/elided_label.h"

#include <QEvent>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>

namespace framework {

namespace {

// The characters at which a text breaks its line of its own accord.
const QRegularExpression kLineBreak(QStringLiteral("\\r\\n|[\\n\\r\\x{2028}\\x{2029}]"));

}  // namespace

ElidedLabel::ElidedLabel(QString text, int maxLines, QWidget* parent)
    : QLabel(parent), _full(std::move(text)), _maxLines(qMax(1, maxLines)) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Cut text is never markup: a tag cut in half, or a name that looks like one, shows as typed.
    setTextFormat(Qt::PlainText);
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
    // The text's own line breaks count as lines: each paragraph is wrapped by itself.
    const QStringList paragraphs = _full.split(kLineBreak);
    const auto textFollows = [&paragraphs](qsizetype after) {
        return std::any_of(paragraphs.begin() + after + 1, paragraphs.end(),
                           [](const QString& p) { return !p.trimmed().isEmpty(); });
    };
    QStringList lines;
    for (qsizetype p = 0; p < paragraphs.size() && lines.size() < _maxLines; ++p) {
        const QString& paragraph = paragraphs[p];
        if (paragraph.isEmpty()) {
            const bool cut = lines.size() == _maxLines - 1 && textFollows(p);
            lines << (cut ? QString(QChar(0x2026)) : QString());
            continue;
        }
        QTextLayout layout(paragraph, font());
        // A word wider than the label (a path, a link) breaks instead of running past the edge.
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (lines.size() == _maxLines - 1) {
                // What is left out after this line is shown by the ellipsis, even when the
                // line itself fits.
                const QString rest = paragraph.mid(line.textStart());
                lines << m.elidedText(textFollows(p) ? rest.trimmed() + QChar(0x2026) : rest,
                                      Qt::ElideRight, width);
                break;
            }
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    while (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    const QString shown = lines.join('\n');
    if (shown != text()) {
        QLabel::setText(shown);
        updateGeometry();
    }
}

}  // namespace framework
