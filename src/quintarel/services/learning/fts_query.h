#pragma once

#include <QString>
#include <QStringList>

namespace quintarel {

// True for a message not worth a history search: empty after trimming, holding "##", "```" or
// "<memory-context>", longer than 220 characters, or of 8 or more non-blank lines.
bool shouldSkipFtsSearch(const QString& query);

// Keeps CJK unified ideographs (U+4E00…U+9FFF), ASCII letters and digits: every other
// character becomes a space, runs of white space one space, the text is trimmed, then cut to
// its first 12 words and its first 120 characters (trimmed again).
QString sanitizeFtsQuery(const QString& query);

// A sanitised query as the statement's parts. Terms of three or more characters become FTS5
// strings (double-quoted, inner quotes doubled) joined by spaces, so FTS5 reads no operator,
// prefix or column syntax in them and ANDs them. Shorter terms, which the trigram index cannot
// match, become such strings for the short-term index (murn_short_term_index.h) and LIKE
// patterns "%term%" with "%", "_" and "\" escaped by "\", which filter what the trigram index
// found.
struct FtsQuery {
    QString matchExpression;
    QString shortTermExpression;
    QStringList likePatterns;
};
FtsQuery buildFtsQuery(const QString& sanitized);

// The whole content when at most 200 characters; else 200 characters starting 50 before the
// first query term (in the query's order, compared in lower case) found in it, or at 0, with
// "…" before when cut at the start and after when cut at the end.
QString buildExcerpt(const QString& content, const QString& query);

}  // namespace quintarel
