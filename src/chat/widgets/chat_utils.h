#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

namespace models {
struct MessageUser;
class TextMessage;
}  // namespace models

namespace chat {

// Where bubbles sit in right-to-left layouts; the conversation views use `right`.
enum class BubbleRtlAlignment { left, right };
// Which texts count as emoji-only; the conversation views use `multi` (one or more emoji).
enum class EmojiEnlargementBehavior { multi, never, single };

// "BubbleRtlAlignment.right" and "EmojiEnlargementBehavior.multi" style names.
QString toString(BubbleRtlAlignment value);
QString toString(EmojiEnlargementBehavior value);

// The time alone ("Hm" skeleton) when `dateTime` falls on today's local date, otherwise the
// "MMMd" date, ", " and the time; both in the default locale's forms.
QString getVerboseDateTimeRepresentation(const QDateTime& dateTime);

// True when the whole content is one or more emoji and nothing else (no white space). Digits,
// "#" and "*" count only as keycap sequences.
bool isConsistsOfEmojis(const models::TextMessage& message);
bool isConsistsOfEmojis(const QString& text);

// The author's nickname without surrounding white space; empty without one.
QString getUserName(const models::MessageUser& user);
// The author's name colour: one of ten, by the id modulo 10 taken non-negative.
QColor getUserAvatarNameColor(const models::MessageUser& user);

// "0 B" below 1, else the count in the largest power of 1024 it reaches, with two decimals and
// the unit ("B", "kB", "MB", …), e.g. "1.50 kB".
QString formatBytes(qint64 bytes);

}  // namespace chat
