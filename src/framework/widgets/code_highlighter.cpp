#include "framework/widgets/code_highlighter.h"

#include <QSet>
#include <QTextCharFormat>

namespace framework {

namespace {

// Block states carried to the next line.
constexpr int kPlain = 0;
constexpr int kInBlockComment = 1;
constexpr int kInMarkupComment = 2;
constexpr int kInTag = 3;

struct LanguageRules {
    QSet<QString> keywords;
    QStringList lineComments;
    bool blockComments = false;
    QString quotes;
    // A key before ":" is an attribute name (JSON and YAML keys, CSS properties).
    bool keysBeforeColon = false;
};

LanguageRules rulesFor(const QString& language) {
    const auto words = [](std::initializer_list<const char*> list) {
        QSet<QString> set;
        for (const char* word : list) set.insert(QString::fromLatin1(word));
        return set;
    };
    if (language == QLatin1String("dart"))
        return {words({"abstract", "as",    "async",    "await",   "break", "case",     "catch",
                       "class",    "const", "continue", "default", "do",    "else",     "enum",
                       "extends",  "false", "final",    "finally", "for",   "if",       "import",
                       "in",       "is",    "late",     "new",     "null",  "required", "return",
                       "static",   "super", "switch",   "this",    "throw", "true",     "try",
                       "var",      "void",  "while",    "with",    "yield"}),
                {QStringLiteral("//")},
                true,
                QStringLiteral("\"'"),
                false};
    if (language == QLatin1String("javascript") || language == QLatin1String("typescript")) {
        QSet<QString> keywords = words(
            {"async",   "await",     "break", "case",   "catch",  "class",      "const", "continue",
             "default", "delete",    "do",    "else",   "export", "extends",    "false", "finally",
             "for",     "function",  "if",    "import", "in",     "instanceof", "let",   "new",
             "null",    "return",    "super", "switch", "this",   "throw",      "true",  "try",
             "typeof",  "undefined", "var",   "void",   "while",  "yield"});
        if (language == QLatin1String("typescript"))
            keywords.unite(words({"interface", "type", "enum", "implements", "private", "public",
                                  "protected", "readonly", "namespace", "declare"}));
        return {keywords, {QStringLiteral("//")}, true, QStringLiteral("\"'`"), false};
    }
    if (language == QLatin1String("python"))
        return {words({"and",      "as",     "assert", "async",    "await", "break",  "class",
                       "continue", "def",    "del",    "elif",     "else",  "except", "False",
                       "finally",  "for",    "from",   "global",   "if",    "import", "in",
                       "is",       "lambda", "None",   "nonlocal", "not",   "or",     "pass",
                       "raise",    "return", "True",   "try",      "while", "with",   "yield"}),
                {QStringLiteral("#")},
                false,
                QStringLiteral("\"'"),
                false};
    if (language == QLatin1String("json"))
        return {words({"true", "false", "null"}), {}, false, QStringLiteral("\""), true};
    if (language == QLatin1String("yaml"))
        return {words({"true", "false", "null", "yes", "no"}),
                {QStringLiteral("#")},
                false,
                QStringLiteral("\"'"),
                true};
    if (language == QLatin1String("css"))
        return {words({"important", "inherit", "initial", "none", "auto"}),
                {},
                true,
                QStringLiteral("\"'"),
                true};
    return {};
}

bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'$'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'-'; }

int skipSpaces(const QString& text, int i) {
    while (i < text.size() && text.at(i).isSpace()) ++i;
    return i;
}

}  // namespace

CodeHighlighter::CodeHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

bool CodeHighlighter::isSupported(const QString& language) {
    return language == QLatin1String("xml") || !rulesFor(language).quotes.isEmpty();
}

void CodeHighlighter::setLanguage(std::optional<QString> language) {
    if (_language == language) return;
    _language = std::move(language);
    rehighlight();
}

void CodeHighlighter::setTheme(CodeEditorTheme theme) {
    _theme = std::move(theme);
    rehighlight();
}

std::optional<QColor> CodeHighlighter::colourOf(Role role) const {
    switch (role) {
        case Role::tag:
            return _theme.tag;
        case Role::attrName:
            return _theme.attrName;
        case Role::attrValue:
            return _theme.attrValue;
        case Role::string:
            return _theme.string;
        case Role::comment:
            return _theme.comment;
        case Role::keyword:
            return _theme.keyword;
    }
    return std::nullopt;
}

void CodeHighlighter::paint(int start, int length, Role role) {
    const std::optional<QColor> colour = colourOf(role);
    if (!colour || length <= 0) return;
    QTextCharFormat format;
    format.setForeground(*colour);
    setFormat(start, length, format);
}

void CodeHighlighter::highlightBlock(const QString& text) {
    setCurrentBlockState(kPlain);
    if (!_language) return;
    const int previous = std::max(previousBlockState(), kPlain);
    const int n = int(text.size());

    if (*_language == QLatin1String("xml")) {
        int i = 0;
        bool inTag = previous == kInTag;
        if (previous == kInMarkupComment) {
            const int end = int(text.indexOf(QLatin1String("-->")));
            if (end < 0) {
                paint(0, n, Role::comment);
                setCurrentBlockState(kInMarkupComment);
                return;
            }
            paint(0, end + 3, Role::comment);
            i = end + 3;
        }
        while (i < n) {
            if (inTag) {
                const QChar c = text.at(i);
                if (c == u'>' || (c == u'/' && i + 1 < n && text.at(i + 1) == u'>')) {
                    const int len = c == u'>' ? 1 : 2;
                    paint(i, len, Role::tag);
                    i += len;
                    inTag = false;
                } else if (c == u'"' || c == u'\'') {
                    const int end = int(text.indexOf(c, i + 1));
                    const int stop = end < 0 ? n : end + 1;
                    paint(i, stop - i, Role::attrValue);
                    i = stop;
                } else if (isWordStart(c)) {
                    int j = i;
                    while (j < n && (isWordChar(text.at(j)) || text.at(j) == u':')) ++j;
                    paint(i, j - i, Role::attrName);
                    i = j;
                } else {
                    ++i;
                }
                continue;
            }
            if (QStringView(text).mid(i).startsWith(QLatin1String("<!--"))) {
                const int end = int(text.indexOf(QLatin1String("-->"), i + 4));
                if (end < 0) {
                    paint(i, n - i, Role::comment);
                    setCurrentBlockState(kInMarkupComment);
                    return;
                }
                paint(i, end + 3 - i, Role::comment);
                i = end + 3;
            } else if (text.at(i) == u'<') {
                int j = i + 1;
                if (j < n && (text.at(j) == u'/' || text.at(j) == u'!' || text.at(j) == u'?')) ++j;
                while (j < n && (isWordChar(text.at(j)) || text.at(j) == u':')) ++j;
                paint(i, j - i, Role::tag);
                i = j;
                inTag = true;
            } else {
                ++i;
            }
        }
        if (inTag) setCurrentBlockState(kInTag);
        return;
    }

    static thread_local QString cachedLanguage;
    static thread_local LanguageRules cachedRules;
    if (cachedLanguage != *_language) {
        cachedRules = rulesFor(*_language);
        cachedLanguage = *_language;
    }
    const LanguageRules& rules = cachedRules;
    if (rules.quotes.isEmpty()) return;
    int i = 0;
    if (previous == kInBlockComment) {
        const int end = int(text.indexOf(QLatin1String("*/")));
        if (end < 0) {
            paint(0, n, Role::comment);
            setCurrentBlockState(kInBlockComment);
            return;
        }
        paint(0, end + 2, Role::comment);
        i = end + 2;
    }
    while (i < n) {
        const QChar c = text.at(i);
        bool lineComment = false;
        for (const QString& prefix : rules.lineComments)
            if (QStringView(text).mid(i).startsWith(prefix)) lineComment = true;
        if (lineComment) {
            paint(i, n - i, Role::comment);
            return;
        }
        if (rules.blockComments && QStringView(text).mid(i).startsWith(QLatin1String("/*"))) {
            const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
            if (end < 0) {
                paint(i, n - i, Role::comment);
                setCurrentBlockState(kInBlockComment);
                return;
            }
            paint(i, end + 2 - i, Role::comment);
            i = end + 2;
            continue;
        }
        if (rules.quotes.contains(c)) {
            int j = i + 1;
            while (j < n && text.at(j) != c) j += text.at(j) == u'\\' ? 2 : 1;
            const int stop = std::min(n, j + 1);
            const bool key = rules.keysBeforeColon && skipSpaces(text, stop) < n &&
                             text.at(skipSpaces(text, stop)) == u':';
            paint(i, stop - i, key ? Role::attrName : Role::string);
            i = stop;
            continue;
        }
        if (isWordStart(c)) {
            int j = i;
            while (j < n && isWordChar(text.at(j))) ++j;
            const QString word = text.mid(i, j - i);
            const int after = skipSpaces(text, j);
            if (rules.keysBeforeColon && after < n && text.at(after) == u':' &&
                (after + 1 >= n || text.at(after + 1).isSpace()))
                paint(i, j - i, Role::attrName);
            else if (rules.keywords.contains(word))
                paint(i, j - i, Role::keyword);
            i = j;
            continue;
        }
        ++i;
    }
}

}  // namespace framework
