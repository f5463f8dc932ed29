// The chat's small text utilities: byte sizes, author names and colours, the emoji-only test and
// the date header text.
#include "chat/widgets/chat_utils.h"

#include <gtest/gtest.h>

#include "models/messages/message_user.h"
#include "models/messages/text_messages.h"

namespace {

TEST(ChatUtilsTest, FormatBytesUsesPowersOf1024WithTwoDecimals) {
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {{-5, "0 B"},          {0, "0 B"},
                 {1023, "1023.00 B"},  {1024, "1.00 kB"},
                 {1536, "1.50 kB"},    {1048575, "1024.00 kB"},
                 {1048576, "1.00 MB"}, {5LL << 40, "5.00 TB"}};
    for (const auto& c : cases) EXPECT_EQ(chat::formatBytes(c.bytes), c.text) << c.bytes;
}

TEST(ChatUtilsTest, UserNameIsTrimmedAndColourFollowsTheIdModuloTen) {
    models::MessageUser user;
    user.id = 13;
    EXPECT_EQ(chat::getUserName(user), "");
    user.nickName = QStringLiteral("  小明 ");
    EXPECT_EQ(chat::getUserName(user), "小明");
    EXPECT_EQ(chat::getUserAvatarNameColor(user).rgba(), 0xFFF0C722u);
    user.id = -1;  // taken non-negative: index 9
    EXPECT_EQ(chat::getUserAvatarNameColor(user).rgba(), 0xFFC78AE5u);
    user.id = 20;
    EXPECT_EQ(chat::getUserAvatarNameColor(user).rgba(), 0xFFFF6767u);
}

TEST(ChatUtilsTest, EmojiOnlyTextsAreWholeSequencesOfEmoji) {
    const struct {
        const char* text;
        bool emojiOnly;
    } cases[] = {
        {"😀😀😀", true},
        {"😀 😀", false},
        {"", false},
        {"a😀", false},
        {"👍🏽", true},            // skin tone
        {"👨‍👩‍👧", true},  // zero-width joiner sequence
        {"🇨🇳", true},                  // flag
        {"1️⃣#️⃣", true},      // keycaps
        {"1", false},                  // a digit alone is no emoji
        {"#", false},
        {"❤️", true},  // with variation selector
    };
    for (const auto& c : cases) {
        models::TextMessage message;
        message.content = QString::fromUtf8(c.text);
        EXPECT_EQ(chat::isConsistsOfEmojis(message), c.emojiOnly) << c.text;
    }
}

TEST(ChatUtilsTest, VerboseDateShowsOnlyTheTimeForToday) {
    const QDateTime earlierToday(QDate::currentDate(), QTime(0, 1));
    const QString today = chat::getVerboseDateTimeRepresentation(earlierToday);
    EXPECT_FALSE(today.contains(", ")) << today.toStdString();
    EXPECT_TRUE(today.contains("01")) << today.toStdString();

    const QString yesterday =
        chat::getVerboseDateTimeRepresentation(earlierToday.addDays(-1).addSecs(3600 * 13));
    EXPECT_TRUE(yesterday.contains(", ")) << yesterday.toStdString();
    EXPECT_TRUE(yesterday.endsWith("13:01")) << yesterday.toStdString();
}

TEST(ChatUtilsTest, EnumTextFormsNameTheTypeAndValue) {
    EXPECT_EQ(chat::toString(chat::BubbleRtlAlignment::right), "BubbleRtlAlignment.right");
    EXPECT_EQ(chat::toString(chat::EmojiEnlargementBehavior::multi),
              "EmojiEnlargementBehavior.multi");
}

}  // namespace
