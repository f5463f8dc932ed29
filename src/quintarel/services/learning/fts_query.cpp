#include "quintarel/services/learning/fts_query.h"

#include <QRegularExpression>
#include <algorithm>

namespace quintarel {

namespace {

constexpr int kMaxQueryLength = 220;
constexpr int kMaxNonBlankLines = 7;
constexpr int kMaxTerms = 12;
constexpr int kMaxSanitizedLength = 120;
constexpr int kShortestIndexedTerm = 3;
constexpr int kExcerptLength = 200;
constexpr int kExcerptLead = 50;

bool isKept(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
           (u >= u'0' && u <= u'9') || c.isSpace();
}

// A term as an FTS5 string: double-quoted, inner quotes doubled.
QString ftsString(QString term) { return u'"' + term.replace(u'"', QStringLiteral("\"\"")) + u'"'; }

const QRegularExpression& whiteSpaceRun() {
    static const QRegularExpression run(QStringLiteral("\\s+"));
    return run;
}

}  // namespace

bool shouldSkipFtsSearch(const QString& query) {
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty()) return true;
    if (trimmed.contains(u"##") || trimmed.contains(u"```") ||
        trimmed.contains(u"<memory-context>")) {
        return true;
    }
    if (trimmed.size() > kMaxQueryLength) return true;
    int nonBlank = 0;
    for (const QStringView line : QStringView(trimmed).split(u'\n')) {
        if (!line.trimmed().isEmpty()) ++nonBlank;
    }
    return nonBlank > kMaxNonBlankLines;
}

QString sanitizeFtsQuery(const QString& query) {
    QString kept = query;
    for (QChar& c : kept) {
        if (!isKept(c)) c = u' ';
    }
    QString result = kept.simplified();
    if (result.isEmpty()) return {};
    const QStringList terms = result.split(u' ');
    if (terms.size() > kMaxTerms) result = terms.first(kMaxTerms).join(u' ');
    if (result.size() > kMaxSanitizedLength) result = result.left(kMaxSanitizedLength).trimmed();
    return result;
}

FtsQuery buildFtsQuery(const QString& sanitized) {
    FtsQuery query;
    QStringList strings;
    QStringList shortStrings;
    for (QString term : sanitized.split(u' ', Qt::SkipEmptyParts)) {
        if (term.size() >= kShortestIndexedTerm) {
            strings.append(ftsString(term));
        } else {
            shortStrings.append(ftsString(term));
            term.replace(u'\\', QStringLiteral("\\\\"))
                .replace(u'%', QStringLiteral("\\%"))
                .replace(u'_', QStringLiteral("\\_"));
            query.likePatterns.append(u'%' + term + u'%');
        }
    }
    query.matchExpression = strings.join(u' ');
    query.shortTermExpression = shortStrings.join(u' ');
    return query;
}

QString buildExcerpt(const QString& content, const QString& query) {
    if (content.size() <= kExcerptLength) return content;
    const QString lowered = content.toLower();
    qsizetype position = 0;
    for (const QString& term : query.toLower().split(whiteSpaceRun(), Qt::SkipEmptyParts)) {
        const qsizetype found = lowered.indexOf(term);
        if (found >= 0) {
            position = found;
            break;
        }
    }
    const qsizetype length = content.size();
    const qsizetype start = std::clamp<qsizetype>(position - kExcerptLead, 0, length);
    const qsizetype end = std::clamp<qsizetype>(start + kExcerptLength, 0, length);
    QString excerpt = content.mid(start, end - start);
    if (start > 0) excerpt.prepend(u'…');
    if (end < length) excerpt.append(u'…');
    return excerpt;
}

}  // namespace quintarel
