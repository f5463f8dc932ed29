#include "quintarel/widgets/file/murn_code_highlighter.h"

#include "quintarel/widgets/file/models/murn_file_entry.h"

namespace quintarel {

namespace {

const QColor kCommentColour(0xFF6A9955);
const QColor kKeywordColour(0xFF569CD6);
const QColor kStringColour(0xFFCE9178);
const QColor kNumberColour(0xFFB5CEA8);
const QColor kFunctionColour(0xFFDCDCAA);
const QColor kLiteralColour(0xFF569CD6);

QString wordsPattern(const char* words) {
    return QStringLiteral("\\b(%1)\\b").arg(QString::fromLatin1(words));
}

}  // namespace

MurnCodeLanguage murnCodeLanguage(const QString& ext) {
    if (ext == QLatin1String(kMurnExtraSourceExtension)) return MurnCodeLanguage::matlab;
    if (ext == u"js" || ext == u"jsx") return MurnCodeLanguage::javascript;
    if (ext == u"ts" || ext == u"tsx") return MurnCodeLanguage::typescript;
    if (ext == u"py") return MurnCodeLanguage::python;
    if (ext == u"yaml" || ext == u"yml") return MurnCodeLanguage::yaml;
    if (ext == u"json") return MurnCodeLanguage::json;
    if (ext == u"html" || ext == u"htm") return MurnCodeLanguage::xml;
    if (ext == u"css" || ext == u"scss") return MurnCodeLanguage::css;
    return MurnCodeLanguage::none;
}

MurnCodeHighlighter::MurnCodeHighlighter(MurnCodeLanguage language, QTextDocument* document)
    : QSyntaxHighlighter(document), _language(language) {
    _comment.setForeground(kCommentColour);
    const QString doubleQuoted = QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\"");
    const QString singleQuoted = QStringLiteral("'(?:[^'\\\\]|\\\\.)*'");
    const QString number = QStringLiteral("\\b-?\\d+(?:\\.\\d+)?(?:[eE][+-]?\\d+)?\\b");
    const QString call = QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\s*(?=\\()");
    switch (language) {
        case MurnCodeLanguage::none:
            return;
        case MurnCodeLanguage::javascript:
        case MurnCodeLanguage::typescript:
            addRule(call, kFunctionColour, 1);
            addRule(wordsPattern("break|case|catch|class|const|continue|default|delete|do|else|"
                                 "export|extends|finally|for|function|if|import|in|instanceof|"
                                 "let|new|return|switch|this|throw|try|typeof|var|void|while|"
                                 "async|await|yield|from|of|interface|type|enum|implements"),
                    kKeywordColour);
            addRule(wordsPattern("true|false|null|undefined|NaN"), kLiteralColour);
            addRule(number, kNumberColour);
            addRule(doubleQuoted + u'|' + singleQuoted + QStringLiteral("|`[^`]*`"), kStringColour);
            addRule(QStringLiteral("//.*$"), kCommentColour);
            _blockStart = QRegularExpression(QStringLiteral("/\\*"));
            _blockEnd = QRegularExpression(QStringLiteral("\\*/"));
            break;
        case MurnCodeLanguage::python:
            addRule(call, kFunctionColour, 1);
            addRule(wordsPattern("and|as|assert|async|await|break|class|continue|def|del|elif|"
                                 "else|except|finally|for|from|global|if|import|in|is|lambda|"
                                 "nonlocal|not|or|pass|raise|return|try|while|with|yield"),
                    kKeywordColour);
            addRule(wordsPattern("True|False|None"), kLiteralColour);
            addRule(number, kNumberColour);
            addRule(doubleQuoted + u'|' + singleQuoted, kStringColour);
            addRule(QStringLiteral("#.*$"), kCommentColour);
            break;
        case MurnCodeLanguage::matlab:
            addRule(call, kFunctionColour, 1);
            addRule(wordsPattern("break|case|catch|classdef|continue|else|elseif|end|for|"
                                 "function|global|if|otherwise|parfor|persistent|return|spmd|"
                                 "switch|try|while"),
                    kKeywordColour);
            addRule(wordsPattern("true|false|pi|inf|Inf|NaN"), kLiteralColour);
            addRule(number, kNumberColour);
            addRule(doubleQuoted + u'|' + singleQuoted, kStringColour);
            addRule(QStringLiteral("%.*$"), kCommentColour);
            break;
        case MurnCodeLanguage::yaml:
            addRule(QStringLiteral("^\\s*-?\\s*([^:#\\s][^:#]*)(?=:)"), kKeywordColour, 1);
            addRule(wordsPattern("true|false|null|yes|no|on|off"), kLiteralColour);
            addRule(number, kNumberColour);
            addRule(doubleQuoted + u'|' + singleQuoted, kStringColour);
            addRule(QStringLiteral("(^|\\s)#.*$"), kCommentColour);
            break;
        case MurnCodeLanguage::json:
            addRule(number, kNumberColour);
            addRule(wordsPattern("true|false|null"), kLiteralColour);
            addRule(doubleQuoted, kStringColour);
            addRule(QStringLiteral("(\"(?:[^\"\\\\]|\\\\.)*\")\\s*:"), kKeywordColour, 1);
            break;
        case MurnCodeLanguage::xml:
            addRule(QStringLiteral("</?\\s*([A-Za-z_][\\w:.-]*)"), kKeywordColour, 1);
            addRule(QStringLiteral("\\s([A-Za-z_][\\w:.-]*)\\s*="), kFunctionColour, 1);
            addRule(doubleQuoted + u'|' + singleQuoted, kStringColour);
            _blockStart = QRegularExpression(QStringLiteral("<!--"));
            _blockEnd = QRegularExpression(QStringLiteral("-->"));
            break;
        case MurnCodeLanguage::css:
            addRule(QStringLiteral("([A-Za-z-]+)\\s*:"), kKeywordColour, 1);
            addRule(QStringLiteral("-?\\d+(?:\\.\\d+)?(?:px|em|rem|%|vh|vw|s|ms)?"), kNumberColour);
            addRule(doubleQuoted + u'|' + singleQuoted, kStringColour);
            _blockStart = QRegularExpression(QStringLiteral("/\\*"));
            _blockEnd = QRegularExpression(QStringLiteral("\\*/"));
            break;
    }
}

void MurnCodeHighlighter::addRule(const QString& pattern, const QColor& color, int group) {
    QTextCharFormat format;
    format.setForeground(color);
    _rules.append({QRegularExpression(pattern), format, group});
}

void MurnCodeHighlighter::highlightBlock(const QString& text) {
    for (const Rule& rule : _rules) {
        for (auto it = rule.pattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.capturedLength(rule.group) == 0) continue;
            setFormat(int(match.capturedStart(rule.group)), int(match.capturedLength(rule.group)),
                      rule.format);
        }
    }
    setCurrentBlockState(0);
    if (!_blockStart.isValid() || _blockStart.pattern().isEmpty()) return;
    qsizetype start = previousBlockState() == 1 ? 0 : text.indexOf(_blockStart);
    while (start >= 0) {
        const QRegularExpressionMatch end = _blockEnd.match(text, start);
        qsizetype length;
        if (end.hasMatch()) {
            length = end.capturedEnd() - start;
        } else {
            setCurrentBlockState(1);
            length = text.size() - start;
        }
        setFormat(int(start), int(length), _comment);
        start = end.hasMatch() ? text.indexOf(_blockStart, start + length) : -1;
    }
}

}  // namespace quintarel
