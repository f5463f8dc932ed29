// Display entries of a conversation: groups by author and time, spacers, date headers, the unread
// header and the image gallery; the unread strip as the list shows it.
#include "chat/widgets/message_grouping.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QLayout>

#include "chat/widgets/chat_utils.h"
#include "chat/widgets/state/chat_theme.h"
#include "chat/widgets/unread_header.h"
#include "models/messages/media_messages.h"
#include "models/messages/text_messages.h"

namespace {

using chat::ChatEntry;
using chat::DateHeader;
using chat::MessageEntry;
using chat::MessageSpacer;
using Messages = QList<std::shared_ptr<models::MessageBody>>;

constexpr qint64 kGroupUser = 1;
constexpr qint64 kGroupPeer = 2;
const qint64 kGroupNoon = QDateTime(QDate(2026, 3, 1), QTime(12, 0)).toMSecsSinceEpoch();

std::shared_ptr<models::MessageBody> text(const char* id, qint64 author, std::optional<qint64> at) {
    auto m = std::make_shared<models::TextMessage>();
    m->id = id;
    m->author.id = author;
    m->timestamp = at;
    return m;
}

std::shared_ptr<models::MessageBody> image(const char* id, qint64 author, qint64 at) {
    auto m = std::make_shared<models::ImageMessage>();
    m->id = id;
    m->author.id = author;
    m->timestamp = at;
    m->uri = QStringLiteral("https://img/") + id;
    return m;
}

// A compact picture of the entries, newest first: "D" date header, "S:<id>" spacer,
// "U<margin>" unread header, "<id>[+][n]" message (+ next in group, n name shown).
QStringList shape(const QList<ChatEntry>& entries) {
    QStringList out;
    for (const ChatEntry& e : entries) {
        if (std::holds_alternative<DateHeader>(e)) {
            out << "D";
        } else if (const auto* s = std::get_if<MessageSpacer>(&e)) {
            out << "S:" + s->id;
        } else if (const auto* u = std::get_if<chat::UnreadHeaderData>(&e)) {
            out << "U" + QString::number(u->marginTop);
        } else {
            const auto& m = std::get<MessageEntry>(e);
            out << m.message->id + (m.nextMessageInGroup ? "+" : "") + (m.showName ? "n" : "");
        }
    }
    return out;
}

TEST(MessageGroupingTest, GroupsSpacersAndHeadersFollowAuthorAndTime) {
    const struct {
        const char* name;
        Messages messages;  // newest first
        QStringList entries;
    } cases[] = {
        {"one message", {text("a", kGroupPeer, kGroupNoon)}, {"S:a", "an", "D"}},
        {"same author 10 s apart",
         {text("b", kGroupPeer, kGroupNoon + 10'000), text("a", kGroupPeer, kGroupNoon)},
         {"S:b", "b", "a+n", "D"}},
        {"61 s apart starts a new group",
         {text("b", kGroupPeer, kGroupNoon + 61'000), text("a", kGroupPeer, kGroupNoon)},
         {"S:b", "bn", "S:a", "an", "D"}},
        {"15 min apart gets a header",
         {text("b", kGroupPeer, kGroupNoon + 900'000), text("a", kGroupPeer, kGroupNoon)},
         {"S:b", "bn", "D", "S:a", "an", "D"}},
        {"another author ends the group",
         {text("b", kGroupUser, kGroupNoon + 1'000), text("a", kGroupPeer, kGroupNoon)},
         {"S:b", "b", "S:a", "an", "D"}},
        {"an image leaves the name to the next text",
         {text("b", kGroupPeer, kGroupNoon + 10'000), image("a", kGroupPeer, kGroupNoon)},
         {"S:b", "bn", "a+", "D"}},
        {"no timestamp: no header, no group",
         {text("b", kGroupPeer, std::nullopt), text("a", kGroupPeer, std::nullopt)},
         {"S:b", "b", "S:a", "an"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shape(chat::calculateChatMessages(c.messages, kGroupUser).entries), c.entries)
            << c.name;
    }
}

TEST(MessageGroupingTest, DayChangeGetsAHeaderWithTheNewerTime) {
    // Two minutes apart, but across midnight.
    const qint64 late = QDateTime(QDate(2026, 3, 1), QTime(23, 59)).toMSecsSinceEpoch();
    const qint64 early = late + 120'000;
    const auto result = chat::calculateChatMessages(
        {text("b", kGroupPeer, early), text("a", kGroupPeer, late)}, kGroupUser);
    EXPECT_EQ(shape(result.entries), (QStringList{"S:b", "bn", "D", "S:a", "an", "D"}));
    EXPECT_EQ(std::get<DateHeader>(result.entries[2]).text,
              chat::getVerboseDateTimeRepresentation(QDateTime::fromMSecsSinceEpoch(early)));
}

TEST(MessageGroupingTest, TheLastReadMessageEndsItsGroupUnderAnUnreadHeader) {
    const struct {
        const char* name;
        Messages messages;  // newest first
        const char* lastRead;
        QStringList entries;
    } cases[] = {
        {"inside a group",
         {text("b", kGroupPeer, kGroupNoon + 10'000), text("a", kGroupPeer, kGroupNoon)},
         "a",
         {"S:b", "b", "U8", "S:a", "an", "D"}},
        {"before a date header",
         {text("b", kGroupPeer, kGroupNoon + 900'000), text("a", kGroupPeer, kGroupNoon)},
         "a",
         {"S:b", "bn", "U0", "D", "S:a", "an", "D"}},
        {"the newest message: nothing unread",
         {text("b", kGroupPeer, kGroupNoon + 10'000), text("a", kGroupPeer, kGroupNoon)},
         "b",
         {"S:b", "b", "a+n", "D"}},
        {"an id no message has", {text("a", kGroupPeer, kGroupNoon)}, "zz", {"S:a", "an", "D"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shape(chat::calculateChatMessages(c.messages, kGroupUser, c.lastRead).entries),
                  c.entries)
            << c.name;
    }
    chat::ChatContext context;
    context.l10n.unreadMessagesLabel = QStringLiteral("未读消息");
    chat::UnreadHeader header(context, 8);
    EXPECT_EQ(header.label()->text(), "未读消息");
    EXPECT_EQ(header.layout()->contentsMargins(), QMargins(0, 8, 0, 24));
    header.setMarginTop(0);
    EXPECT_EQ(header.layout()->contentsMargins(), QMargins(0, 0, 0, 24));
    EXPECT_EQ(header.label()->palette().color(QPalette::Window), QColor::fromRgba(0xFFF5F5F7));
}

TEST(MessageGroupingTest, GalleryListsImagesOldestFirst) {
    const auto result = chat::calculateChatMessages(
        {image("c", kGroupUser, kGroupNoon + 2'000), text("b", kGroupPeer, kGroupNoon + 1'000),
         image("a", kGroupPeer, kGroupNoon)},
        kGroupUser);
    ASSERT_EQ(result.gallery.size(), 2);
    EXPECT_EQ(result.gallery[0], (chat::PreviewImage{"a", "https://img/a"}));
    EXPECT_EQ(result.gallery[1], (chat::PreviewImage{"c", "https://img/c"}));
}

}  // namespace
