#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <utility>
#include <variant>

namespace models {
class MessageBody;
}  // namespace models

namespace chat {

// A centred date line between messages far apart or on different days.
struct DateHeader {
    QString text;
    bool operator==(const DateHeader&) const = default;
};

// The blank that closes a group of one author's messages.
struct MessageSpacer {
    int height = 12;
    QString id;
    bool operator==(const MessageSpacer&) const = default;
};

// The strip above the messages after the last read one. All markers are alike.
struct UnreadHeaderData {
    double marginTop = 0;
    bool operator==(const UnreadHeaderData&) const { return true; }
};

// One message as the list shows it: whether the next newer message continues its group, and
// whether its author's name line is shown.
struct MessageEntry {
    std::shared_ptr<models::MessageBody> message;
    bool nextMessageInGroup = false;
    bool showName = false;
    bool operator==(const MessageEntry&) const = default;
};

using ChatEntry = std::variant<DateHeader, MessageSpacer, MessageEntry, UnreadHeaderData>;

// An image of the conversation, for a gallery.
struct PreviewImage {
    QString id;
    QString uri;
    bool operator==(const PreviewImage&) const = default;
};

struct ChatEntries {
    QList<ChatEntry> entries;     // newest first, as the list draws them bottom-up
    QList<PreviewImage> gallery;  // oldest first
};

inline constexpr qint64 kGroupGapMs = 60'000;
inline constexpr qint64 kDateHeaderGapMs = 900'000;

// Groups `messages` (newest first) of the user `userId` into display entries: one author's
// messages within a minute form a group ending in a spacer, a date header stands above the
// oldest message and wherever 15 minutes pass or the day of month changes, and a name line is
// shown on the first text message of another author's group. The message `lastReadId` (none
// when empty) ends its group, and an unread header stands above the newer messages unless it is
// the newest. Pure; any thread.
ChatEntries calculateChatMessages(const QList<std::shared_ptr<models::MessageBody>>& messages,
                                  qint64 userId, const QString& lastReadId = {});

}  // namespace chat
