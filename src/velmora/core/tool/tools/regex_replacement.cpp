#include "velmora/core/tool/tools/regex_replacement.h"

namespace velmora {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Appends the expansion of `replacement` for `match`.
void appendExpansion(QString& out, const QString& replacement, const QRegularExpressionMatch& match,
                     int groups) {
    const qsizetype n = replacement.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = replacement[i];
        if (c != u'$' || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar next = replacement[i + 1];
        if (next == u'$') {
            out += u'$';
            ++i;
        } else if (next == u'&') {
            out += match.captured(0);
            ++i;
        } else if (next == u'{') {
            const qsizetype close = replacement.indexOf(u'}', i + 2);
            bool ok = false;
            const int group = close > i + 2 ? replacement.mid(i + 2, close - i - 2).toInt(&ok) : 0;
            if (ok && group >= 0 && group <= groups) {
                out += match.captured(group);
                i = close;
            } else {
                out += c;
            }
        } else if (isDigit(next)) {
            int group = next.digitValue();
            qsizetype used = 1;
            if (i + 2 < n && isDigit(replacement[i + 2])) {
                const int two = group * 10 + replacement[i + 2].digitValue();
                if (two >= 1 && two <= groups) {
                    group = two;
                    used = 2;
                }
            }
            if (group >= 1 && group <= groups) {
                out += match.captured(group);
                i += used;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
}

}  // namespace

QString replaceRegexMatches(const QString& text, const QRegularExpression& expression,
                            const QString& replacement) {
    const int groups = expression.captureCount();
    QString out;
    qsizetype copiedUpTo = 0;
    QRegularExpressionMatchIterator it = expression.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(copiedUpTo, match.capturedStart(0) - copiedUpTo);
        appendExpansion(out, replacement, match, groups);
        copiedUpTo = match.capturedEnd(0);
    }
    out += QStringView(text).mid(copiedUpTo);
    return out;
}

}  // namespace velmora
