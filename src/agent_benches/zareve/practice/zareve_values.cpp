#include "agent_benches/zareve/practice/zareve_values.h"

#include <QRegularExpression>
#include <limits>

#include "framework/core/json/json.h"
#include "framework/core/utils/sha256.h"

namespace velmora {

std::optional<qint64> readZareveInteger(QStringView text) {
    QStringView t = text.trimmed();
    bool negative = false;
    if (!t.isEmpty() && (t.front() == u'+' || t.front() == u'-')) {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    int base = 10;
    if (t.size() > 2 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X')) {
        base = 16;
        t = t.mid(2);
    }
    if (t.isEmpty()) return std::nullopt;
    for (QChar c : t) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool hex = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!digit && !(base == 16 && hex)) return std::nullopt;
    }
    bool ok = false;
    const qulonglong magnitude = t.toULongLong(&ok, base);
    if (!ok) return std::nullopt;
    constexpr qulonglong kMaxPositive = qulonglong(std::numeric_limits<qint64>::max());
    if (negative) {
        if (magnitude > kMaxPositive + 1) return std::nullopt;
        return magnitude == kMaxPositive + 1 ? std::numeric_limits<qint64>::min()
                                             : -qint64(magnitude);
    }
    if (magnitude > kMaxPositive) return std::nullopt;
    return qint64(magnitude);
}

bool isZareveUtcTime(QStringView text) {
    // Year of four to six digits with an optional sign, month and day with or without "-", "T" or
    // a blank, hours, optional minutes and seconds with or without ":", an optional fraction after
    // "." or ",", and the zone letter, which may follow a blank.
    static const QRegularExpression shape(QStringLiteral(
        R"(^[+-]?[0-9]{4,6}-?[0-9]{2}-?[0-9]{2}[T ][0-9]{2}(?::?[0-9]{2}(?::?[0-9]{2}(?:[.,][0-9]+)?)?)? ?Z$)"));
    return shape.match(text.toString()).hasMatch();
}

QString zareveSectionHash(const QString& content) {
    return zareveSectionHashOfUtf8(content.toUtf8());
}

QString zareveSectionHashOfUtf8(QByteArrayView utf8) {
    QByteArray digest;
    if (utf8.contains('\r')) {
        QByteArray normalized = utf8.toByteArray();
        normalized.replace("\r\n", "\n");
        normalized.replace('\r', '\n');
        digest = framework::Sha256::hash(normalized);
    } else {
        digest = framework::Sha256::hash(utf8);
    }
    return QStringLiteral("sha256:") + QString::fromLatin1(digest.toHex());
}

std::optional<framework::Json> parseZareveJson(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    auto parsed = framework::json::tryParse(text.toUtf8());
    if (!parsed) return std::nullopt;
    // The reader lets one level more through than the encoder writes; the validator must refuse
    // what the compiler could not store.
    try {
        framework::json::checkNestingOf(*parsed, "json");
    } catch (const framework::JsonFormatError&) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace velmora
