#include "widgets/user/session_message_content.h"

#include <QLabel>

#include "framework/theme/app_theme.h"

namespace widgets {

namespace {

class PlainMessageText : public QLabel {
public:
    explicit PlainMessageText(const QString& text) : QLabel(text) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        int widest = 0;
        for (const QString& line : text().split(u'\n')) {
            widest = qMax(widest, metrics.horizontalAdvance(line));
        }
        const int width = widest + contentsMargins().left() + contentsMargins().right() + 2;
        return {width, heightForWidth(width)};
    }
};

}  // namespace

QLabel* sessionPlainText(const QString& text) { return new PlainMessageText(text); }

// Shown as its plain text until the markdown view is available here.
QWidget* sessionMessageContent(const QString& markdown, const QColor& color) {
    QLabel* label = sessionPlainText(markdown);
    label->setObjectName(QStringLiteral("messageContent"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QColor text = color.isValid() ? color : framework::AppTheme::tokens().textColor;
    label->setStyleSheet(QStringLiteral("color: %1;").arg(text.name(QColor::HexArgb)));
    return label;
}

}  // namespace widgets
