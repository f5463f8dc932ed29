#pragma once

#include <QList>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace quintarel {

// The grammars of the file detail panel's code tabs; `none` is plain text.
enum class MurnCodeLanguage { none, matlab, javascript, typescript, python, yaml, json, xml, css };

// The grammar of an extension: ".m" MATLAB, js/jsx, ts/tsx, py, yaml/yml, json, html/htm as
// XML, css/scss; every other extension (xml included) none.
MurnCodeLanguage murnCodeLanguage(const QString& extension);

// Colours comments (0xFF6A9955), keywords (0xFF569CD6), strings (0xFFCE9178), numbers
// (0xFFB5CEA8), function names (0xFFDCDCAA) and literals (0xFF569CD6) by rules of the grammar,
// line by line (block comments of the C family and XML carried across lines). UI thread.
class MurnCodeHighlighter : public QSyntaxHighlighter {
public:
    MurnCodeHighlighter(MurnCodeLanguage language, QTextDocument* document);

    MurnCodeLanguage language() const { return _language; }

protected:
    void highlightBlock(const QString& text) override;

private:
    struct Rule {
        QRegularExpression pattern;
        QTextCharFormat format;
        int group = 0;
    };
    void addRule(const QString& pattern, const QColor& color, int group = 0);

    MurnCodeLanguage _language;
    QList<Rule> _rules;
    QRegularExpression _blockStart;
    QRegularExpression _blockEnd;
    QTextCharFormat _comment;
};

}  // namespace quintarel
