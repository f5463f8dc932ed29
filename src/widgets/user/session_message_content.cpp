#include "widgets/user/session_message_content.h"

#include <QLabel>

#include "widgets/markdown/drisk_markdown.h"

namespace widgets {

namespace {

// The widest of the text's lines in `font`, plus a little room.
int widestTextLine(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split(u'\n')) {
        widest = qMax(widest, metrics.horizontalAdvance(line));
    }
    return widest + 2;
}

class PlainMessageText : public QLabel {
public:
    explicit PlainMessageText(const QString& text) : QLabel(text) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
    }

    QSize sizeHint() const override {
        const int width =
            widestTextLine(text(), font()) + contentsMargins().left() + contentsMargins().right();
        return {width, heightForWidth(width)};
    }
};

// The markdown view asks for the width its source's longest line would take as plain text, so
// that a short message makes a small bubble; the bubble limits it.
class MessageMarkdown : public DriskMarkdown {
public:
    MessageMarkdown(const QString& markdown, const QColor& color) : DriskMarkdown(markdown) {
        framework::TextStyle style = layoutObject().theme().bodyStyle;
        if (color.isValid()) {
            style.color = color;
            setStyle(style);
        }
        _textFont = style.font();
    }

    QSize sizeHint() const override {
        const int width = widestTextLine(content(), _textFont);
        return {width, heightForWidth(width)};
    }

private:
    QFont _textFont;
};

}  // namespace

QLabel* sessionPlainText(const QString& text) { return new PlainMessageText(text); }

QWidget* sessionMessageContent(const QString& markdown, const QColor& color) {
    auto* view = new MessageMarkdown(markdown, color);
    view->setObjectName(QStringLiteral("messageContent"));
    return view;
}

}  // namespace widgets
