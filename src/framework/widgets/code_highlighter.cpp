#include "framework/widgets/code_highlighter.h"

#include <QPlainTextEdit>
#include <QSet>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

namespace framework {

namespace {

// Block states carried to the next line; a block that waits for a later turn is pending, and
// plain is the state of a block never highlighted, so painting one block leaves the next alone.
constexpr int kPending = -2;
constexpr int kPlain = -1;
constexpr int kInBlockComment = 1;
constexpr int kInMarkupComment = 2;
constexpr int kInTag = 3;

struct LanguageRules {
    QSet<QString> keywords;
    QSet<QString> literals;
    QStringList lineComments;
    bool blockComments = false;
    QString quotes;
    // A key before ":" is painted as a key (JSON and YAML keys, CSS properties).
    bool keysBeforeColon = false;
    // A name followed by "(" is painted as a function.
    bool calls = false;
    // "-" continues a name (CSS properties, YAML keys).
    bool dashInNames = false;
    // A line comment starts only at the line's start or after a space (YAML's "#").
    bool commentAfterSpace = false;
    // A number may end in a unit ("12px", "50%").
    bool numberUnits = false;
};

QSet<QString> wordSet(std::initializer_list<const char*> list) {
    QSet<QString> set;
    for (const char* word : list) set.insert(QString::fromLatin1(word));
    return set;
}

LanguageRules rulesFor(const QString& language) {
    LanguageRules rules;
    if (language == QLatin1String("dart")) {
        rules.keywords = wordSet(
            {"abstract", "as",       "async",   "await",  "break",  "case", "catch",   "class",
             "const",    "continue", "default", "do",     "else",   "enum", "extends", "final",
             "finally",  "for",      "if",      "import", "in",     "is",   "late",    "new",
             "required", "return",   "static",  "super",  "switch", "this", "throw",   "try",
             "var",      "void",     "while",   "with",   "yield"});
        rules.literals = wordSet({"true", "false", "null"});
        rules.lineComments = {QStringLiteral("//")};
        rules.blockComments = true;
        rules.quotes = QStringLiteral("\"'");
        rules.calls = true;
    } else if (language == QLatin1String("javascript") || language == QLatin1String("typescript")) {
        rules.keywords =
            wordSet({"async",  "await",    "break",   "case",       "catch", "class",
                     "const",  "continue", "default", "delete",     "do",    "else",
                     "export", "extends",  "finally", "for",        "from",  "function",
                     "if",     "import",   "in",      "instanceof", "let",   "new",
                     "of",     "return",   "super",   "switch",     "this",  "throw",
                     "try",    "typeof",   "var",     "void",       "while", "yield"});
        if (language == QLatin1String("typescript"))
            rules.keywords.unite(
                wordSet({"interface", "type", "enum", "implements", "private", "public",
                         "protected", "readonly", "namespace", "declare"}));
        rules.literals = wordSet({"true", "false", "null", "undefined", "NaN"});
        rules.lineComments = {QStringLiteral("//")};
        rules.blockComments = true;
        rules.quotes = QStringLiteral("\"'`");
        rules.calls = true;
    } else if (language == QLatin1String("python")) {
        rules.keywords = wordSet(
            {"and",    "as",   "assert", "async",  "await",  "break",   "class",    "continue",
             "def",    "del",  "elif",   "else",   "except", "finally", "for",      "from",
             "global", "if",   "import", "in",     "is",     "lambda",  "nonlocal", "not",
             "or",     "pass", "raise",  "return", "try",    "while",   "with",     "yield"});
        rules.literals = wordSet({"True", "False", "None"});
        rules.lineComments = {QStringLiteral("#")};
        rules.quotes = QStringLiteral("\"'");
        rules.calls = true;
    } else if (language == QLatin1String("matlab")) {
        rules.keywords = wordSet({"break",  "case",   "catch",     "classdef", "continue",
                                  "else",   "elseif", "end",       "for",      "function",
                                  "global", "if",     "otherwise", "parfor",   "persistent",
                                  "return", "spmd",   "switch",    "try",      "while"});
        rules.literals = wordSet({"true", "false", "pi", "inf", "Inf", "NaN"});
        rules.lineComments = {QStringLiteral("%")};
        rules.quotes = QStringLiteral("\"'");
        rules.calls = true;
    } else if (language == QLatin1String("json")) {
        rules.literals = wordSet({"true", "false", "null"});
        rules.quotes = QStringLiteral("\"");
        rules.keysBeforeColon = true;
    } else if (language == QLatin1String("yaml")) {
        rules.literals = wordSet({"true", "false", "null", "yes", "no", "on", "off"});
        rules.lineComments = {QStringLiteral("#")};
        rules.quotes = QStringLiteral("\"'");
        rules.keysBeforeColon = true;
        rules.dashInNames = true;
        rules.commentAfterSpace = true;
    } else if (language == QLatin1String("css")) {
        rules.keywords = wordSet({"important", "inherit", "initial", "none", "auto"});
        rules.blockComments = true;
        rules.quotes = QStringLiteral("\"'");
        rules.keysBeforeColon = true;
        rules.dashInNames = true;
        rules.numberUnits = true;
    }
    return rules;
}

bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'$'; }
bool isMarkupNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'-' || c == u':';
}

int skipSpaces(const QString& text, int i) {
    while (i < text.size() && text.at(i).isSpace()) ++i;
    return i;
}

// The end of the number starting at `i`: digits, a fraction, an exponent and, with units, a
// unit of letters or "%".
int numberEnd(const QString& text, int i, bool units) {
    const int n = int(text.size());
    const auto digits = [&](int j) {
        while (j < n && text.at(j).isDigit()) ++j;
        return j;
    };
    i = digits(i);
    if (i + 1 < n && text.at(i) == u'.' && text.at(i + 1).isDigit()) i = digits(i + 1);
    if (i + 1 < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        int j = i + 1;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-')) ++j;
        if (j < n && text.at(j).isDigit()) i = digits(j);
    }
    if (units)
        while (i < n && (text.at(i).isLetter() || text.at(i) == u'%')) ++i;
    return i;
}

}  // namespace

CodeHighlighter::CodeHighlighter(QTextDocument* document, std::optional<QString> language,
                                 CodeEditorTheme theme)
    : QSyntaxHighlighter(document), _language(std::move(language)), _theme(std::move(theme)) {
    _slice.setSingleShot(true);
    _slice.setInterval(0);
    connect(&_slice, &QTimer::timeout, this, [this] { highlightSlice(); });
}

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
        case Role::key:
            return _theme.key ? _theme.key : _theme.attrName;
        case Role::literal:
            return _theme.literal ? _theme.literal : _theme.keyword;
        case Role::number:
            return _theme.number;
        case Role::function:
            return _theme.function;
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

void CodeHighlighter::loadPlainText(QPlainTextEdit* editor, const QString& text) {
    QTextDocument* doc = editor->document();
    // Attached to a document with text, the highlighter queues a pass over all of it and
    // ignores every change until that pass has run; attached to the emptied document and deaf
    // to the new text alone, it queues nothing and the slices below paint the text.
    setDocument(nullptr);
    editor->clear();
    setDocument(doc);
    disconnect(doc, &QTextDocument::contentsChange, this, nullptr);
    editor->setPlainText(text);
    connect(doc, SIGNAL(contentsChange(int, int, int)), this,
            SLOT(_q_reformatBlocks(int, int, int)));
    _pendingFrom = -1;
    if (!_language || doc->isEmpty()) return;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        block.setUserState(kPending);
    _pendingFrom = 0;
    highlightSlice();
}

void CodeHighlighter::defer() {
    setCurrentBlockState(kPending);
    const int number = currentBlock().blockNumber();
    if (_pendingFrom < 0 || number < _pendingFrom) _pendingFrom = number;
}

void CodeHighlighter::highlightSlice() {
    _budget = kSliceChars;
    if (_pendingFrom < 0 || !document()) return;
    QTextBlock block = document()->findBlockByNumber(_pendingFrom);
    _pendingFrom = -1;
    // A pending block painted changes its state, so the highlighter goes on to the next one
    // until the budget is spent; the loop only steps over blocks an edit painted meanwhile.
    while (block.isValid() && _budget > 0) {
        if (block.userState() == kPending) rehighlightBlock(block);
        block = block.next();
    }
    if (block.isValid() && (_pendingFrom < 0 || block.blockNumber() < _pendingFrom)) {
        for (; block.isValid(); block = block.next())
            if (block.userState() == kPending) {
                _pendingFrom = block.blockNumber();
                break;
            }
    }
    if (_pendingFrom >= 0) _slice.start();
}

void CodeHighlighter::highlightBlock(const QString& text) {
    if (!_language) {
        setCurrentBlockState(kPlain);
        return;
    }
    if (_budget <= 0) {
        defer();
        if (!_slice.isActive()) _slice.start();
        return;
    }
    _budget -= text.size() + 1;
    // The budget is one turn's: the next turn refills it.
    if (!_slice.isActive()) _slice.start();
    const int previous = previousBlockState() < kPlain ? kPlain : previousBlockState();
    setCurrentBlockState(kPlain);
    if (*_language == QLatin1String("xml"))
        highlightMarkup(text, previous);
    else
        highlightCode(text, previous);
}

void CodeHighlighter::highlightMarkup(const QString& text, int previous) {
    const int n = int(text.size());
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
                while (j < n && isMarkupNameChar(text.at(j))) ++j;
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
            while (j < n && isMarkupNameChar(text.at(j))) ++j;
            paint(i, j - i, Role::tag);
            i = j;
            inTag = true;
        } else {
            ++i;
        }
    }
    if (inTag) setCurrentBlockState(kInTag);
}

void CodeHighlighter::highlightCode(const QString& text, int previous) {
    static thread_local QString cachedLanguage;
    static thread_local LanguageRules cachedRules;
    if (cachedLanguage != *_language) {
        cachedRules = rulesFor(*_language);
        cachedLanguage = *_language;
    }
    const LanguageRules& rules = cachedRules;
    if (rules.quotes.isEmpty()) return;
    const int n = int(text.size());
    const auto isNameChar = [&rules](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'$' || (rules.dashInNames && c == u'-');
    };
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
        if (!rules.commentAfterSpace || i == 0 || text.at(i - 1).isSpace())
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
            paint(i, stop - i, key ? Role::key : Role::string);
            i = stop;
            continue;
        }
        if (c.isDigit()) {
            const int end = numberEnd(text, i, rules.numberUnits);
            paint(i, end - i, Role::number);
            i = end;
            continue;
        }
        if (isWordStart(c)) {
            int j = i;
            while (j < n && isNameChar(text.at(j))) ++j;
            const QString word = text.mid(i, j - i);
            const int after = skipSpaces(text, j);
            if (rules.keysBeforeColon && after < n && text.at(after) == u':' &&
                (after + 1 >= n || text.at(after + 1).isSpace()))
                paint(i, j - i, Role::key);
            else if (rules.keywords.contains(word))
                paint(i, j - i, Role::keyword);
            else if (rules.literals.contains(word))
                paint(i, j - i, Role::literal);
            else if (rules.calls && after < n && text.at(after) == u'(')
                paint(i, j - i, Role::function);
            i = j;
            continue;
        }
        ++i;
    }
}

}  // namespace framework
