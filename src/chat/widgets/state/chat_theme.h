#pragma once

#include <QColor>
#include <QMargins>
#include <QString>
#include <array>
#include <memory>

#include "framework/theme/text_style.h"
#include "models/messages/message_user.h"

namespace framework {
class FilePicker;
}

namespace chat {

// The look of the conversation views; the message widgets take their bubble and text styles
// from it.
struct ChatTheme {
    QMargins dateHeaderMargin{0, 16, 0, 32};
    framework::TextStyle dateHeaderTextStyle{QColor::fromRgba(0xFF9E9CAB), 12, 800, {}, 1.333};
    framework::TextStyle emptyChatTextStyle{QColor::fromRgba(0xFF9E9CAB), 16, 500, {}, 1.5};
    double messageBorderRadius = 20;
    QColor primaryColor = QColor::fromRgba(0xFF438AFF);
    QColor secondaryColor = QColor::fromRgba(0xFFF5F5F7);
    QMargins messageInsets{20, 16, 20, 16};
    framework::TextStyle sentMessageBodyTextStyle{Qt::white, 16, 500, {}, 1.5};
    framework::TextStyle receivedMessageBodyTextStyle{
        QColor::fromRgba(0xFF1D1C21), 16, 500, {}, 1.5};
    framework::TextStyle sentMessageCaptionTextStyle{
        QColor::fromRgba(0x80FFFFFF), 12, 500, {}, 1.333};
    framework::TextStyle receivedMessageCaptionTextStyle{
        QColor::fromRgba(0xFF9E9CAB), 12, 500, {}, 1.333};
    double emojiEnlargementSize = 40;
    int sentMessageSideGap = 4;
    QColor unreadHeaderBackground = QColor::fromRgba(0xFFF5F5F7);
    framework::TextStyle unreadHeaderTextStyle{QColor::fromRgba(0xFF9E9CAB), 12, 500, {}, 1.333};
    std::array<QColor, 10> userAvatarNameColors{
        QColor::fromRgba(0xFFFF6767), QColor::fromRgba(0xFF66E0DA), QColor::fromRgba(0xFFF5A2D9),
        QColor::fromRgba(0xFFF0C722), QColor::fromRgba(0xFF6A85E5), QColor::fromRgba(0xFFFD9A6F),
        QColor::fromRgba(0xFF92DB6E), QColor::fromRgba(0xFF73B8E5), QColor::fromRgba(0xFFFD7590),
        QColor::fromRgba(0xFFC78AE5)};
    framework::TextStyle userNameTextStyle{{}, 12, 800, {}, 1.333};

    // The body style of a message of the user's own side or another author's.
    const framework::TextStyle& bodyStyle(bool own) const {
        return own ? sentMessageBodyTextStyle : receivedMessageBodyTextStyle;
    }

    bool operator==(const ChatTheme&) const = default;
};

// The texts of the conversation views.
struct ChatL10n {
    QString emptyChatPlaceholder = QStringLiteral("暂无数据");
    QString unreadMessagesLabel = QStringLiteral("Unread messages");
    bool operator==(const ChatL10n&) const = default;
};

// What a message widget is handed when it is made or reused: the theme, the texts, the current
// user and the file picker an agent answer's cards save their captures with (may be null; the
// capture then fails and says so). `differs` says whether a live widget must take a new one: only
// when the theme or the texts changed, or the user's id did; the picker is the conversation's
// for its whole life.
struct ChatContext {
    ChatTheme theme;
    ChatL10n l10n;
    models::MessageUser user;
    std::shared_ptr<framework::FilePicker> picker;

    bool differs(const ChatContext& other) const {
        return !(theme == other.theme) || !(l10n == other.l10n) || user.id != other.user.id;
    }
};

}  // namespace chat
