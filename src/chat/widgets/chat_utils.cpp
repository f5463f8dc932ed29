#include "chat/widgets/chat_utils.h"

#include <unicode/brkiter.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <QDate>
#include <array>
#include <cmath>
#include <memory>

#include "models/messages/message_user.h"
#include "models/messages/text_messages.h"

namespace chat {

namespace {

icu::UnicodeString toIcu(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The default locale's form of a date pattern skeleton, applied to `dateTime`; an ICU failure
// falls back to the ISO-like Qt form so that a header never comes out empty.
QString formatSkeleton(const QDateTime& dateTime, const char* skeleton, const QString& fallback) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale& locale = icu::Locale::getDefault();
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return dateTime.toString(fallback);
    const icu::UnicodeString pattern =
        generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
    if (U_FAILURE(status)) return dateTime.toString(fallback);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status)) return dateTime.toString(fallback);
    icu::UnicodeString out;
    format.format(UDate(dateTime.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

bool isKeycapBase(UChar32 c) { return (c >= u'0' && c <= u'9') || c == u'#' || c == u'*'; }

constexpr std::array<QRgb, 10> kNameColors = {0xFFFF6767, 0xFF66E0DA, 0xFFF5A2D9, 0xFFF0C722,
                                              0xFF6A85E5, 0xFFFD9A6F, 0xFF92DB6E, 0xFF73B8E5,
                                              0xFFFD7590, 0xFFC78AE5};

}  // namespace

QString toString(BubbleRtlAlignment value) {
    return value == BubbleRtlAlignment::left ? QStringLiteral("BubbleRtlAlignment.left")
                                             : QStringLiteral("BubbleRtlAlignment.right");
}

QString toString(EmojiEnlargementBehavior value) {
    switch (value) {
        case EmojiEnlargementBehavior::multi:
            return QStringLiteral("EmojiEnlargementBehavior.multi");
        case EmojiEnlargementBehavior::never:
            return QStringLiteral("EmojiEnlargementBehavior.never");
        case EmojiEnlargementBehavior::single:
            break;
    }
    return QStringLiteral("EmojiEnlargementBehavior.single");
}

QString getVerboseDateTimeRepresentation(const QDateTime& dateTime) {
    const QDateTime local = dateTime.toLocalTime();
    const QString time = formatSkeleton(local, "Hm", QStringLiteral("HH:mm"));
    if (local.date() == QDate::currentDate()) return time;
    return formatSkeleton(local, "MMMd", QStringLiteral("MM-dd")) + QStringLiteral(", ") + time;
}

bool isConsistsOfEmojis(const models::TextMessage& message) {
    return isConsistsOfEmojis(message.content);
}

bool isConsistsOfEmojis(const QString& text) {
    if (text.isEmpty()) return false;
    const icu::UnicodeString value = toIcu(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> clusters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) return false;
    clusters->setText(value);
    for (int32_t start = clusters->first(), end = clusters->next(); end != icu::BreakIterator::DONE;
         start = end, end = clusters->next()) {
        const icu::UnicodeString cluster = value.tempSubStringBetween(start, end);
        if (isKeycapBase(cluster.char32At(0)) && cluster.char32At(cluster.length() - 1) != 0x20E3)
            return false;
        if (!u_stringHasBinaryProperty(cluster.getBuffer(), cluster.length(), UCHAR_RGI_EMOJI))
            return false;
    }
    return true;
}

QString getUserName(const models::MessageUser& user) {
    return user.nickName ? user.nickName->trimmed() : QString();
}

QColor getUserAvatarNameColor(const models::MessageUser& user) {
    const qint64 index = ((user.id % 10) + 10) % 10;
    return QColor::fromRgba(kNameColors[size_t(index)]);
}

QString formatBytes(qint64 bytes) {
    static const char* const units[] = {"B", "kB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    if (bytes < 1) return QStringLiteral("0 B");
    const int k = int(std::floor(std::log(double(bytes)) / std::log(1024.0)));
    return QString::number(double(bytes) / std::pow(1024.0, k), 'f', 2) + QLatin1Char(' ') +
           QLatin1String(units[k]);
}

}  // namespace chat
