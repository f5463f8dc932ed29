#include "velmora/widgets/ui_document_view/scenario_sdui_text_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <algorithm>
#include <limits>

namespace velmora {

ScenarioSduiTextLabel::ScenarioSduiTextLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

bool ScenarioSduiTextLabel::fitsUnwrapped(int width) const {
    if (_unwrappedWidth < 0) {
        const QString shown = text();
        const bool plainLines = std::none_of(shown.begin(), shown.end(), [](QChar c) {
            return (c.unicode() < 0x20 && c != u'\n') || c == QChar::LineSeparator ||
                   c == QChar::ParagraphSeparator;
        });
        if (!plainLines) {
            _unwrappedWidth = std::numeric_limits<qreal>::infinity();
        } else {
            const QFontMetricsF metrics(font());
            qreal widest = 0;
            for (const QStringView line : QStringView(shown).split(u'\n'))
                widest = std::max(widest, metrics.horizontalAdvance(line.toString()));
            // Line breaking counts the overhang of a line's last glyph.
            _unwrappedWidth = widest + metrics.maxWidth() + 2;
        }
    }
    const QMargins margins = contentsMargins();
    const int indentation = indent() > 0 ? indent() : 0;
    const int textWidth =
        width - margins.left() - margins.right() - 2 * frameWidth() - 2 * margin() - indentation;
    return textWidth >= _unwrappedWidth;
}

int ScenarioSduiTextLabel::heightForWidth(int width) const {
    if (fitsUnwrapped(width)) {
        if (_unwrappedHeight < 0) _unwrappedHeight = QLabel::heightForWidth(width);
        return _unwrappedHeight;
    }
    for (const Measure& measure : _measured) {
        if (measure.width == width) return measure.height;
    }
    std::move_backward(_measured.begin(), _measured.end() - 1, _measured.end());
    _measured.front() = {width, QLabel::heightForWidth(width)};
    return _measured.front().height;
}

void ScenarioSduiTextLabel::forgetMeasures() {
    _measured.fill({});
    _unwrappedWidth = -1;
    _unwrappedHeight = -1;
}

void ScenarioSduiTextLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::ContentsRectChange)
        forgetMeasures();
    QLabel::changeEvent(event);
}

}  // namespace velmora
