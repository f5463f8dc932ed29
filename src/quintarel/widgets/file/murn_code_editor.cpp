#include "quintarel/widgets/file/murn_code_editor.h"

#include <QPainter>
#include <QTextBlock>

#include "framework/widgets/unwrapped_resize.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace quintarel {

namespace {

class MurnCodeGutter : public QWidget {
public:
    explicit MurnCodeGutter(MurnCodeEditor* editor) : QWidget(editor), _editor(editor) {}
    QSize sizeHint() const override { return {_editor->gutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { _editor->paintGutter(event); }

private:
    MurnCodeEditor* _editor;
};

}  // namespace

MurnCodeEditor::MurnCodeEditor(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    _gutter = new MurnCodeGutter(this);
    // Only when the width changes: setting the margins lays the editor out again.
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] {
        const int width = gutterWidth();
        if (width == _shownGutterWidth) return;
        _shownGutterWidth = width;
        setViewportMargins(width, 0, 0, 0);
    });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0)
            _gutter->scroll(0, dy);
        else
            _gutter->update(0, rect.y(), _gutter->width(), rect.height());
    });
    _shownGutterWidth = gutterWidth();
    setViewportMargins(_shownGutterWidth, 0, 0, 0);
}

int MurnCodeEditor::gutterWidth() const {
    int digits = 1;
    for (int lines = std::max(1, blockCount()); lines >= 10; lines /= 10) ++digits;
    return 12 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void MurnCodeEditor::resizeEvent(QResizeEvent* event) {
    QResizeEvent passed = framework::resizeKeepingLayouts(*this, *event);
    QPlainTextEdit::resizeEvent(&passed);
    const QRect area = contentsRect();
    _gutter->setGeometry(area.left(), area.top(), gutterWidth(), area.height());
}

void MurnCodeEditor::paintGutter(QPaintEvent* event) {
    QPainter painter(_gutter);
    painter.fillRect(event->rect(), velmora::withAlpha(velmora::chatScheme().onSurface, 0.04));
    painter.setPen(velmora::withAlpha(velmora::chatScheme().onSurfaceVariant, 0.7));
    painter.setFont(font());
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int height = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && top + height >= event->rect().top())
            painter.drawText(0, top, _gutter->width() - 6, height, Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        block = block.next();
        top += qRound(blockBoundingRect(block).height());
    }
}

}  // namespace quintarel
