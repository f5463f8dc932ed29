#include "velmora/widgets/ui_document_view/scenario_sdui_text_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

ScenarioSduiTextLabel::ScenarioSduiTextLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

ScenarioSduiTextLabel::~ScenarioSduiTextLabel() = default;

bool ScenarioSduiTextLabel::measuresOwnDocument() const {
    return !text().isEmpty() && margin() == 0 && frameWidth() == 0 && indent() <= 0 && wordWrap();
}

QSize ScenarioSduiTextLabel::sizeForWidth(int width) const {
    if (!_document) {
        // Set up as a selectable label sets up the document it paints from.
        _document = std::make_unique<QTextDocument>();
        _document->setUndoRedoEnabled(false);
        _document->setDefaultFont(font());
        QTextOption option = _document->defaultTextOption();
        option.setAlignment(Qt::Alignment(QFlag(int(alignment()) | Qt::TextWordWrap)));
        option.setWrapMode(QTextOption::WordWrap);
        _document->setDefaultTextOption(option);
        // Filling a document gives its frame the default margin again.
        _document->setPlainText(text());
        QTextFrameFormat frame = _document->rootFrame()->frameFormat();
        frame.setMargin(0);
        _document->rootFrame()->setFrameFormat(frame);
    }
    if (minimumWidth() > 0) width = std::max(width, minimumWidth());
    const QMargins margins = contentsMargins();
    const int horizontal = margins.left() + margins.right();
    if (width >= 0)
        _document->setTextWidth(std::max(width - horizontal, 0));
    else
        _document->adjustSize();
    const QSizeF size = _document->size();
    return QSize(int(std::ceil(size.width())) + horizontal,
                 int(std::ceil(size.height())) + margins.top() + margins.bottom())
        .expandedTo(minimumSize());
}

QSize ScenarioSduiTextLabel::minimumSizeHint() const {
    if (!measuresOwnDocument()) return QLabel::minimumSizeHint();
    ensurePolished();
    if (!_hintsValid) {
        // Shaped by the document; at least one line high, as wide as the widest word.
        _sizeHint = sizeForWidth(-1);
        _minimumSizeHint = QSize(sizeForWidth(0).width(),
                                 std::min(_sizeHint.height(), heightForWidth(QWIDGETSIZE_MAX)));
        _hintsValid = true;
    }
    return _minimumSizeHint;
}

QSize ScenarioSduiTextLabel::sizeHint() const {
    if (!measuresOwnDocument()) return QLabel::sizeHint();
    minimumSizeHint();
    return _sizeHint;
}

int ScenarioSduiTextLabel::measuredHeightForWidth(int width) const {
    return measuresOwnDocument() ? sizeForWidth(width).height() : QLabel::heightForWidth(width);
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
        if (_unwrappedHeight < 0) _unwrappedHeight = measuredHeightForWidth(width);
        return _unwrappedHeight;
    }
    for (const Measure& measure : _measured) {
        if (measure.width == width) return measure.height;
    }
    std::move_backward(_measured.begin(), _measured.end() - 1, _measured.end());
    _measured.front() = {width, measuredHeightForWidth(width)};
    return _measured.front().height;
}

void ScenarioSduiTextLabel::forgetMeasures() {
    _document.reset();
    _hintsValid = false;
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
