#include "widgets/markdown/markdown_pattern.h"

namespace widgets {

namespace {

// ECMAScript's \s, written out. \x0b rather than \v: in PCRE2 \v is every vertical space.
const QString patternSpaces = QStringLiteral(
    "\\t\\n\\x0b\\f\\r \\x{a0}\\x{1680}\\x{2000}-\\x{200a}\\x{2028}\\x{2029}\\x{202f}\\x{205f}"
    "\\x{3000}\\x{feff}");
const QString ws = QStringLiteral("[") + patternSpaces + QStringLiteral("]");
const QString nonWs = QStringLiteral("[^") + patternSpaces + QStringLiteral("]");

// The next `literal` at or after `from`, or -1. A search for its first character is the
// library's fastest; QString's search for a short string hashes every position.
qsizetype nextLiteral(const QString& text, qsizetype from, QStringView literal) {
    for (qsizetype i = text.indexOf(literal.front(), from); i >= 0;
         i = text.indexOf(literal.front(), i + 1)) {
        if (QStringView(text).sliced(i).startsWith(literal)) return i;
    }
    return -1;
}

// The next `mark` at or after `from` whose character before is not one `before` refuses and
// whose character after is not `notAfter`: the closing `(?<!X)mark(?!Y)`. The character before
// may lie before `from`, as a look-behind's does.
qsizetype nextMark(const QString& text, qsizetype from, QStringView mark, bool (*before)(QChar),
                   QChar notAfter) {
    for (qsizetype i = nextLiteral(text, from, mark); i >= 0; i = nextLiteral(text, i + 1, mark)) {
        const qsizetype after = i + mark.size();
        if ((i == 0 || !before(text[i - 1])) && (after == text.size() || text[after] != notAfter))
            return i;
    }
    return -1;
}

// The next "[" that ASCII digits and "]" follow, at or after `from`: `\[(\d+?)\]`.
qsizetype nextSourceNumber(const QString& text, qsizetype from) {
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    for (qsizetype i = text.indexOf(u'[', from); i >= 0; i = text.indexOf(u'[', i + 1)) {
        qsizetype end = i + 1;
        while (end < text.size() && digit(text[end])) ++end;
        if (end > i + 1 && end < text.size() && text[end] == u']') return i;
    }
    return -1;
}

QRegularExpression compile(const QString& text, const MarkdownPattern& p) {
    QRegularExpression::PatternOptions options;
    if (p.multiLine) options |= QRegularExpression::MultilineOption;
    if (p.dotAll) options |= QRegularExpression::DotMatchesEverythingOption;
    QRegularExpression re(text, options);
    re.optimize();
    Q_ASSERT_X(re.isValid(), "markdownPatterns", qPrintable(p.name + u": " + re.errorString()));
    return re;
}

QList<MarkdownPattern> buildPatterns() {
    using P = PatternId;
    const auto R = [](const char16_t* s) { return QString::fromUtf16(s); };
    QList<MarkdownPattern> t = {
        {P::CodeBlockMd, "CodeBlockMd", R(uR"(```(.*?)\n((.*?)(:?\n\s*?```)|(.*)(:?\n```)?)$)"),
         R(uR"(```(.*?)\n((.*?)(:?\n)") + ws + R(uR"(*?```)|(.*)(:?\n```)?)$)"), true, true, true},
        {P::LatexMathMultiLine, "LatexMathMultiLine", R(uR"(\ *\\\[((?:.)*?)\\\])"),
         R(uR"(\ *\\\[((?:.)*?)\\\])"), true, true},
        {P::NewLines, "NewLines", R(uR"(\n\n+)"), R(uR"(\n\n+)")},
        {P::BlockQuote, "BlockQuote", R(uR"((?:(?:^)\ *>[^\n]+)(?:(?:\n)\ *>[^\n]+)*)"),
         R(uR"((?:(?:^)\ *>[^\n]+)(?:(?:\n)\ *>[^\n]+)*)"), true, true},
        {P::TableMd, "TableMd",
         R(uR"((((\|[^\n\|]+\|)((([^\n\|]+\|)+)?)\ *)(\n\ *(((\|[^\n\|]+\|)(([^\n\|]+\|)+)?))\ *)+)$)"),
         R(uR"((((\|[^\n\|]+\|)((([^\n\|]+\|)+)?)\ *)(\n\ *(((\|[^\n\|]+\|)(([^\n\|]+\|)+)?))\ *)+)$)"),
         true, true, true},
        {P::HTag, "HTag", R(uR"((?<hash>#{1,6})\ (?<data>[^\n]+?)$)"),
         R(uR"((?<hash>#{1,6})\ (?<data>[^\n]+?)$)"), true, true, true},
        {P::UnOrderedList, "UnOrderedList", R(uR"((?:\-|\*)\ ([^\n]+)$)"),
         R(uR"((?:\-|\*)\ ([^\n]+)$)"), true, true, true},
        {P::OrderedList, "OrderedList", R(uR"(([0-9]+)\.\ ([^\n]+)$)"),
         R(uR"(([0-9]+)\.\ ([^\n]+)$)"), true, true, true},
        {P::RadioButtonMd, "RadioButtonMd", R(uR"(\(((?:\x|\ ))\)\ (\S[^\n]*)$)"),
         R(uR"(\(((?:x|\ ))\)\ ()") + nonWs + R(uR"([^\n]*)$)"), true, true, true},
        {P::CheckBoxMd, "CheckBoxMd", R(uR"(\[((?:\x|\ ))\]\ (\S[^\n]*?)$)"),
         R(uR"(\[((?:x|\ ))\]\ ()") + nonWs + R(uR"([^\n]*?)$)"), true, true, true},
        {P::HrLine, "HrLine", R(uR"(⸻|((--)[-]+)$)"), R(uR"(⸻|((--)[-]+)$)"), true, true, true},
        {P::IndentMd, "IndentMd", R(uR"(^(\ \ +)([^\n]+)$)"), R(uR"(^(\ \ +)([^\n]+)$)"), true,
         true, true},
        {P::ATagMd, "ATagMd", R(uR"((?<!\!)\[.*\]\([^\s]*\))"),
         R(uR"((?<!\!)\[.*\]\()") + nonWs + R(uR"(*\))")},
        {P::ImageMd, "ImageMd", R(uR"(\!\[[^\[\]]*\]\([^\s]*\))"),
         R(uR"(\!\[[^\[\]]*\]\()") + nonWs + R(uR"(*\))")},
        {P::StrikeMd, "StrikeMd", R(uR"((?<!\*)\~\~(?<!\s)(.+?)(?<!\s)\~\~(?!\*))"),
         R(uR"((?<!\*)\~\~(?<!)") + ws + R(uR"()(.+?)(?<!)") + ws + R(uR"()\~\~(?!\*))")},
        {P::BoldMd, "BoldMd", R(uR"((?<!\*)\*\*(?<!\s)(.+?)(?<!\s)\*\*(?!\*))"),
         R(uR"((?<!\*)\*\*(?<!)") + ws + R(uR"()(.+?)(?<!)") + ws + R(uR"()\*\*(?!\*))"), false,
         true},
        {P::ItalicMd, "ItalicMd", R(uR"((?:(?<!\*)\*(?<!\s)(.+?)(?<!\s)\*(?!\*)))"),
         R(uR"((?:(?<!\*)\*(?<!)") + ws + R(uR"()(.+?)(?<!)") + ws + R(uR"()\*(?!\*)))"), false,
         true},
        {P::UnderLineMd, "UnderLineMd", R(uR"(<u>(.*?)(?:</u>|$))"), R(uR"(<u>(.*?)(?:</u>|$))"),
         true, true},
        {P::LatexMath, "LatexMath", R(uR"(\\\((.*?)\\\))"), R(uR"(\\\((.*?)\\\))"), false, true},
        {P::HighlightedText, "HighlightedText", R(uR"(`(?!`)(.+?)(?<!`)`(?!`))"),
         R(uR"(`(?!`)(.+?)(?<!`)`(?!`))")},
        {P::SourceTag, "SourceTag", R(uR"((?:【.*?)?\[(\d+?)\])"), R(uR"((?:【.*?)?\[(\d+?)\])")},
        {P::BlockIndent, "BlockIndent", R(uR"(^(?<spaces>\ \ +).*)"), R(uR"(^(?<spaces>\ \ +).*)")},
        {P::QuoteMarker, "QuoteMarker", R(uR"(^\ *>)"), R(uR"(^\ *>)")},
        {P::CalloutMarker, "CalloutMarker", R(uR"(^>\s*\[!(NOTE|TIP|WARNING|IMPORTANT)\]\s*(.*)$)"),
         R(uR"(^>)") + ws + R(uR"(*\[!(NOTE|TIP|WARNING|IMPORTANT)\])") + ws + R(uR"(*(.*)\z)")},
        {P::ImageAlt, "ImageAlt", R(uR"(\!\[([^\[\]]*)\]\()"), R(uR"(\!\[([^\[\]]*)\]\()")},
        {P::ImageSize, "ImageSize", R(uR"(^([0-9]+)?x?([0-9]+)?)"), R(uR"(^([0-9]+)?x?([0-9]+)?)")},
        {P::TableEmptyCell, "TableEmptyCell", R(uR"(^:?--+:?$)"), R(uR"(^:?--+:?\z)")},
    };
    // The closing marks of the lazy patterns, which would otherwise scan to the end of the text
    // from every opening mark that has no close, and how far into a match each starts.
    const struct {
        PatternId id;
        qsizetype (*next)(const QString&, qsizetype);
        int after;
    } closings[] = {
        {P::LatexMathMultiLine,
         [](const QString& s, qsizetype from) { return nextLiteral(s, from, u"\\]"); }, 2},
        {P::StrikeMd,
         [](const QString& s, qsizetype from) {
             return nextMark(s, from, u"~~", isPatternSpace, u'*');
         },
         3},
        {P::BoldMd,
         [](const QString& s, qsizetype from) {
             return nextMark(s, from, u"**", isPatternSpace, u'*');
         },
         3},
        {P::ItalicMd,
         [](const QString& s, qsizetype from) {
             return nextMark(s, from, u"*", isPatternSpace, u'*');
         },
         2},
        {P::LatexMath,
         [](const QString& s, qsizetype from) { return nextLiteral(s, from, u"\\)"); }, 2},
        {P::HighlightedText,
         [](const QString& s, qsizetype from) {
             return nextMark(
                 s, from, u"`", [](QChar c) { return c == u'`'; }, u'`');
         },
         2},
        {P::SourceTag, nextSourceNumber, 0},
    };
    for (const auto& c : closings) {
        MarkdownPattern& p = t[int(c.id)];
        p.nextClosing = c.next;
        p.closingAfter = c.after;
    }
    for (int i = 0; i < t.size(); ++i) {
        MarkdownPattern& p = t[i];
        Q_ASSERT(int(p.id) == i);
        p._exp = compile(p.expText(), p);
        const QString end = p.multiLine ? QStringLiteral("$") : QStringLiteral("\\z");
        p._whole = compile(QStringLiteral("^") + p.expText() + end, p);
    }
    return t;
}

}  // namespace

bool isWidePatternSpace(QChar c) {
    switch (c.unicode()) {
        case 0xa0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202f:
        case 0x205f:
        case 0x3000:
        case 0xfeff:
            return true;
        default:
            return c.unicode() >= 0x2000 && c.unicode() <= 0x200a;
    }
}

QString MarkdownPattern::expText() const {
    return block ? QStringLiteral("^\\ *?") + text + QStringLiteral("$") : text;
}

QString MarkdownPattern::ecmaScriptExpText() const {
    return block ? QStringLiteral("^\\ *?") + ecmaScript + QStringLiteral("$") : ecmaScript;
}

QString MarkdownPattern::flaggedText() const {
    const QString flags = dotAll && multiLine ? QStringLiteral("sm")
                          : dotAll            ? QStringLiteral("s-m")
                          : multiLine         ? QStringLiteral("m-s")
                                              : QStringLiteral("-sm");
    return QStringLiteral("(?") + flags + QStringLiteral(":") + expText() + QStringLiteral(")");
}

const QList<MarkdownPattern>& markdownPatterns() {
    static const QList<MarkdownPattern> table = buildPatterns();
    return table;
}

const MarkdownPattern& markdownPattern(PatternId id) { return markdownPatterns()[int(id)]; }

}  // namespace widgets
