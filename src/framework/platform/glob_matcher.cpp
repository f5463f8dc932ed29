#include "framework/platform/glob_matcher.h"

namespace framework {

namespace {

// Appends the class starting after "[" at `i`; answers the index of its "]".
qsizetype translateClass(const QString& glob, qsizetype i, QString& out) {
    qsizetype j = i;
    QString body;
    if (j < glob.size() && (glob[j] == u'!' || glob[j] == u'^')) {
        body += u'^';
        ++j;
    }
    const qsizetype first = j;
    for (; j < glob.size(); ++j) {
        const QChar c = glob[j];
        if (c == u']' && j > first) break;
        if (c == u'[' || c == u']' || c == u'^') body += u'\\';
        body += c;
    }
    if (j >= glob.size())
        throw GlobPatternError(QStringLiteral("Unclosed character class in pattern: ") + glob);
    // A class never matches the separator, as "*" and "?" do not.
    out += body.startsWith(u'^') ? u'[' + body + QStringLiteral("/]")
                                 : QStringLiteral("(?:(?!/)[") + body + QStringLiteral("])");
    return j;
}

QString translate(const QString& glob) {
    QString out;
    int braceDepth = 0;
    for (qsizetype i = 0; i < glob.size(); ++i) {
        const QChar c = glob[i];
        if (c == u'*') {
            if (i + 1 < glob.size() && glob[i + 1] == u'*') {
                out += QStringLiteral(".*");
                ++i;
            } else {
                out += QStringLiteral("[^/]*");
            }
        } else if (c == u'?') {
            out += QStringLiteral("[^/]");
        } else if (c == u'[') {
            i = translateClass(glob, i + 1, out);
        } else if (c == u'{') {
            ++braceDepth;
            out += QStringLiteral("(?:");
        } else if (c == u',' && braceDepth > 0) {
            out += u'|';
        } else if (c == u'}' && braceDepth > 0) {
            --braceDepth;
            out += u')';
        } else {
            out += QRegularExpression::escape(QString(c));
        }
    }
    if (braceDepth > 0)
        throw GlobPatternError(QStringLiteral("Unclosed brace in pattern: ") + glob);
    return out;
}

}  // namespace

GlobMatcher::GlobMatcher(const QString& pattern) : _pattern(pattern) {
    QString glob = pattern;
    glob.replace(u'\\', u'/');
    _regex = QRegularExpression(QRegularExpression::anchoredPattern(translate(glob)),
                                QRegularExpression::DotMatchesEverythingOption);
    if (!_regex.isValid()) throw GlobPatternError(QStringLiteral("Invalid pattern: ") + pattern);
}

bool GlobMatcher::matches(const QString& relativePath) const {
    return _regex.match(relativePath).hasMatch();
}

}  // namespace framework
