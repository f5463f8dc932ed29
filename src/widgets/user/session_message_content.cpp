#include "widgets/user/session_message_content.h"

#include <QLabel>

#include "framework/theme/app_theme.h"

namespace widgets {

// Shown as its plain text until the markdown view is available here.
QWidget* sessionMessageContent(const QString& markdown, const QColor& color) {
    auto* label = new QLabel(markdown);
    label->setObjectName(QStringLiteral("messageContent"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QColor text = color.isValid() ? color : framework::AppTheme::tokens().textColor;
    label->setStyleSheet(QStringLiteral("color: %1;").arg(text.name(QColor::HexArgb)));
    return label;
}

}  // namespace widgets
