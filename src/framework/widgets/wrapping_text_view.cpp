#include "framework/widgets/wrapping_text_view.h"

#include <QEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "framework/widgets/long_run_wrap.h"

namespace framework {

namespace {

// Text shown with no margin, like a label's.
void prepare(QTextDocument* document, QTextOption::WrapMode wrap) {
    document->setDocumentMargin(0);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(wrap);
    document->setDefaultTextOption(option);
}

}  // namespace

WrappingTextView::WrappingTextView(const QString& text, QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; border: none; }"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setText(text);
}

void WrappingTextView::setText(const QString& text) {
    if (text == _text && !document()->isEmpty()) return;
    _text = text;
    const QTextOption::WrapMode wrap = wrapModeForText(text);
    setWordWrapMode(wrap);
    setPlainText(text);
    prepare(document(), wrap);
    _measure.setPlainText(text);
    prepare(&_measure, wrap);
    remeasure();
}

int WrappingTextView::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int inner = std::max(1, width - margins.left() - margins.right());
    if (inner != _measuredWidth) {
        _measure.setTextWidth(inner);
        _measuredWidth = inner;
        _measuredHeight = int(std::ceil(_measure.size().height()));
    }
    return _measuredHeight + margins.top() + margins.bottom();
}

QSize WrappingTextView::sizeHint() const {
    // As wide as the text up to about 80 characters, like a wrapping label.
    _measure.setTextWidth(-1);
    const int natural = int(std::ceil(_measure.idealWidth()));
    _measuredWidth = -1;
    const QMargins margins = contentsMargins();
    const int width =
        std::min(natural, fontMetrics().averageCharWidth() * 80) + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize WrappingTextView::minimumSizeHint() const {
    // About four characters, but never wider than a shorter text, which a bubble hugs.
    _measure.setTextWidth(-1);
    const int natural = int(std::ceil(_measure.idealWidth()));
    _measuredWidth = -1;
    const QMargins margins = contentsMargins();
    return {
        std::min(natural, fontMetrics().averageCharWidth() * 4) + margins.left() + margins.right(),
        fontMetrics().height() + margins.top() + margins.bottom()};
}

void WrappingTextView::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) remeasure();
}

void WrappingTextView::wheelEvent(QWheelEvent* event) {
    // Nothing to scroll: the view is as high as its text.
    event->ignore();
}

void WrappingTextView::remeasure() {
    _measure.setDefaultFont(font());
    _measuredWidth = -1;
    updateGeometry();
}

}  // namespace framework
