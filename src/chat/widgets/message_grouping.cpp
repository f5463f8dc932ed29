#include "chat/widgets/message_grouping.h"

#include <QDateTime>
#include <algorithm>

#include "chat/widgets/chat_utils.h"
#include "models/messages/media_messages.h"
#include "models/messages/message_body.h"

namespace chat {

namespace {

constexpr qint64 kTextType = 100;

QDateTime localTime(qint64 epochMs) { return QDateTime::fromMSecsSinceEpoch(epochMs); }

}  // namespace

ChatEntries calculateChatMessages(const QList<std::shared_ptr<models::MessageBody>>& messages,
                                  qint64 userId, const QString& lastReadId) {
    // Built oldest first and reversed at the end: the same as inserting each at the head.
    ChatEntries out;
    bool pendingName = false;
    const qsizetype n = messages.size();
    for (qsizetype i = n - 1; i >= 0; --i) {
        const auto& m = messages[i];
        const models::MessageBody* next = i > 0 ? messages[i - 1].get() : nullptr;
        const models::MessageBody* previous = i < n - 1 ? messages[i + 1].get() : nullptr;
        const bool notMine = m->author.id != userId;
        const bool lastRead = !lastReadId.isEmpty() && m->id == lastReadId;

        bool showName = false;
        if (notMine) {
            const bool startsGroup = !previous || previous->author.id != m->author.id ||
                                     (m->timestamp && previous->timestamp &&
                                      *m->timestamp - *previous->timestamp > kGroupGapMs);
            if (startsGroup) {
                pendingName = m->type != kTextType;
                showName = m->type == kTextType;
            }
        }
        if (m->type == kTextType && pendingName) {
            showName = true;
            pendingName = false;
        }

        bool gapHeader = false;
        bool otherDay = false;
        bool nextInGroup = false;
        if (next && m->timestamp && next->timestamp) {
            const qint64 gap = *next->timestamp - *m->timestamp;
            gapHeader = gap >= kDateHeaderGapMs;
            otherDay =
                localTime(*m->timestamp).date().day() != localTime(*next->timestamp).date().day();
            nextInGroup = next->author.id == m->author.id && !lastRead && gap <= kGroupGapMs;
        }

        if (i == n - 1 && m->timestamp)
            out.entries.append(
                DateHeader{getVerboseDateTimeRepresentation(localTime(*m->timestamp))});
        out.entries.append(MessageEntry{m, nextInGroup, notMine && showName});
        if (!nextInGroup) out.entries.append(MessageSpacer{12, m->id});
        const bool header = otherDay || gapHeader;
        if (header)
            out.entries.append(
                DateHeader{getVerboseDateTimeRepresentation(localTime(*next->timestamp))});
        if (lastRead && next) out.entries.append(UnreadHeaderData{header ? 0.0 : 8.0});
        if (const auto* image = dynamic_cast<const models::ImageMessage*>(m.get()))
            out.gallery.append(PreviewImage{image->id, image->uri});
    }
    std::reverse(out.entries.begin(), out.entries.end());
    return out;
}

}  // namespace chat
