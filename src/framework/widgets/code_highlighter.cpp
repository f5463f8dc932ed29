#include "framework/widgets/code_highlighter.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <limits>

namespace framework {

namespace {

// Block states carried to the next line, with kPainted set on a block that holds its formats;
// a block whose state is not known yet keeps the document's -1.
constexpr int kUnknown = -1;
constexpr int kPlain = 0;
constexpr int kInBlockComment = 1;
constexpr int kInMarkupComment = 2;
constexpr int kInTag = 3;
constexpr int kScanMask = 7;
constexpr int kPainted = 8;

int scanStateOf(int userState) { return userState < 0 ? kPlain : userState & kScanMask; }
bool isPainted(int userState) { return userState >= 0 && (userState & kPainted) != 0; }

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
    connect(&_slice, &QTimer::timeout, this, [this] { pass(); });
    // Changes go through onContentsChange, which paints only what is shown, never through the
    // base class's pass over every changed block.
    if (document) {
        disconnect(document, SIGNAL(contentsChange(int, int, int)), this,
                   SLOT(_q_reformatBlocks(int, int, int)));
        connect(document, &QTextDocument::contentsChange, this, &CodeHighlighter::onContentsChange);
        _knownBlocks = document->blockCount();
    }
}

bool CodeHighlighter::isSupported(const QString& language) {
    return language == QLatin1String("xml") || !rulesFor(language).quotes.isEmpty();
}

void CodeHighlighter::setLanguage(std::optional<QString> language) {
    if (_language == language) return;
    _language = std::move(language);
    restart();
}

void CodeHighlighter::setTheme(CodeEditorTheme theme) {
    _theme = std::move(theme);
    restart();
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
    if (!_paintOn || !colour || length <= 0) return;
    QTextCharFormat format;
    format.setForeground(*colour);
    setFormat(start, length, format);
}

void CodeHighlighter::loadPlainText(QPlainTextEdit* editor, const QString& text) {
    editor->setPlainText(text);
}

void CodeHighlighter::followViewport(QPlainTextEdit* editor) {
    _editor = editor;
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { pass(); });
    // A resize or a first show reveals more lines: painted on the next turn.
    connect(editor, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
        if (dy == 0 && !_painting && !_slice.isActive()) _slice.start();
    });
    pass();
}

void CodeHighlighter::onContentsChange(int from, int removed, int added) {
    Q_UNUSED(removed);
    QTextDocument* doc = document();
    if (_painting || !doc) return;
    const int delta = doc->blockCount() - _knownBlocks;
    _knownBlocks = doc->blockCount();
    QTextBlock first = doc->findBlock(from);
    if (!first.isValid()) first = doc->lastBlock();
    QTextBlock last = doc->findBlock(from + added);
    if (!last.isValid()) last = doc->lastBlock();
    // The changed blocks' states and formats are stale.
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        block.setUserState(kUnknown);
        if (block == last) break;
    }
    const int firstNumber = first.blockNumber();
    const int lastNumber = last.blockNumber();
    if (_scanFrom < 0) {
        _scanFrom = firstNumber;
        _scanTo = lastNumber;
    } else {
        if (_scanTo >= firstNumber) _scanTo += delta;
        _scanFrom = std::min(_scanFrom, firstNumber);
        _scanTo = std::max({_scanTo, lastNumber, _scanFrom});
    }
    _paintFrom = std::min(_paintFrom, firstNumber);
    pass();
}

void CodeHighlighter::restart() {
    QTextDocument* doc = document();
    if (!doc) return;
    bool painted = false;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (isPainted(block.userState())) {
            block.layout()->clearFormats();
            painted = true;
        }
        block.setUserState(kUnknown);
    }
    if (painted) {
        _painting = true;
        doc->markContentsDirty(0, doc->characterCount());
        _painting = false;
    }
    _knownBlocks = doc->blockCount();
    _scanFrom = 0;
    _scanTo = doc->blockCount() - 1;
    _paintFrom = 0;
    pass();
}

bool CodeHighlighter::scanSlice() {
    if (_scanFrom < 0) return true;
    QTextBlock block = document()->findBlockByNumber(_scanFrom);
    int previous = block.previous().isValid() ? scanStateOf(block.previous().userState()) : kPlain;
    qsizetype budget = kScanChars;
    _paintOn = false;
    for (int number = _scanFrom; block.isValid(); block = block.next(), ++number) {
        if (budget <= 0) {
            _scanFrom = number;
            return false;
        }
        const QString text = block.text();
        budget -= text.size() + 1;
        const int stored = block.userState();
        const int state = scan(text, previous);
        if (stored >= 0 && scanStateOf(stored) == state) {
            // Past every change, a block whose state holds leaves the rest as it was.
            if (number >= _scanTo) break;
        } else {
            // Its formats, if any, no longer follow from its state: painted again when shown.
            block.setUserState(state);
            _paintFrom = std::min(_paintFrom, number);
        }
        previous = state;
    }
    _scanFrom = -1;
    _scanTo = -1;
    return true;
}

void CodeHighlighter::updateWindow() {
    if (!_editor) {
        _windowFirst = _paintFrom;
        _windowLast = std::numeric_limits<int>::max();
        return;
    }
    const int top = _editor->cursorForPosition(QPoint(0, 0)).blockNumber();
    const int bottom =
        _editor->cursorForPosition(QPoint(0, _editor->viewport()->height())).blockNumber();
    const int margin = std::max(64, bottom - top + 1);
    _windowFirst = std::max(0, top - margin);
    _windowLast = bottom + margin;
}

void CodeHighlighter::pass() {
    _slice.stop();
    _paintPending = false;
    if (!document() || _painting) return;
    if (!_language) {
        _scanFrom = _scanTo = -1;
        return;
    }
    const bool scanned = scanSlice();
    // Blocks from the scan's place wait for their state.
    const int known = scanned ? std::numeric_limits<int>::max() : _scanFrom;
    updateWindow();
    _budget = kSliceChars;
    QTextBlock block = document()->findBlockByNumber(_windowFirst);
    for (int number = _windowFirst; block.isValid() && number <= _windowLast;
         block = block.next(), ++number) {
        if (isPainted(block.userState())) continue;
        if (number >= known || _budget <= 0) {
            _paintPending = true;
            if (!_editor) _paintFrom = number;
            break;
        }
        // Paints this block and, while their states change, the shown blocks after it.
        _painting = true;
        rehighlightBlock(block);
        _painting = false;
    }
    if (!_editor && !_paintPending) _paintFrom = std::numeric_limits<int>::max();
    if (!scanned || _paintPending) _slice.start();
}

void CodeHighlighter::highlightBlock(const QString& text) {
    const int before = currentBlockState();
    if (!_language) {
        setCurrentBlockState(kPlain);
        return;
    }
    const int number = currentBlock().blockNumber();
    const bool shown = !_editor || (number >= _windowFirst && number <= _windowLast);
    const int previous = scanStateOf(previousBlockState());
    if (shown && _budget > 0) {
        _budget -= text.size() + 1;
        _paintOn = true;
        setCurrentBlockState(scan(text, previous) | kPainted);
        _paintOn = false;
        return;
    }
    if (shown) _paintPending = true;
    // Left without formats; a block whose state is not known yet waits for the scan, so that
    // the base class does not go on through every block after it.
    _paintOn = false;
    setCurrentBlockState(before < 0 ? kUnknown : scan(text, previous));
}

int CodeHighlighter::scan(const QString& text, int previous) {
    return *_language == QLatin1String("xml") ? scanMarkup(text, previous)
                                              : scanCode(text, previous);
}

int CodeHighlighter::scanMarkup(const QString& text, int previous) {
    const int n = int(text.size());
    int i = 0;
    bool inTag = previous == kInTag;
    if (previous == kInMarkupComment) {
        const int end = int(text.indexOf(QLatin1String("-->")));
        if (end < 0) {
            paint(0, n, Role::comment);
            return kInMarkupComment;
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
                return kInMarkupComment;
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
    return inTag ? kInTag : kPlain;
}

int CodeHighlighter::scanCode(const QString& text, int previous) {
    static thread_local QString cachedLanguage;
    static thread_local LanguageRules cachedRules;
    if (cachedLanguage != *_language) {
        cachedRules = rulesFor(*_language);
        cachedLanguage = *_language;
    }
    const LanguageRules& rules = cachedRules;
    if (rules.quotes.isEmpty()) return kPlain;
    const int n = int(text.size());
    const auto isNameChar = [&rules](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'$' || (rules.dashInNames && c == u'-');
    };
    int i = 0;
    if (previous == kInBlockComment) {
        const int end = int(text.indexOf(QLatin1String("*/")));
        if (end < 0) {
            paint(0, n, Role::comment);
            return kInBlockComment;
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
            return kPlain;
        }
        if (rules.blockComments && QStringView(text).mid(i).startsWith(QLatin1String("/*"))) {
            const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
            if (end < 0) {
                paint(i, n - i, Role::comment);
                return kInBlockComment;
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
    return kPlain;
}

}  // namespace framework
