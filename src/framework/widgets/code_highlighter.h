#pragma once

#include <QColor>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTimer>
#include <optional>

class QPlainTextEdit;

namespace framework {

// The colours of the token roles a code editor paints; a role without a colour stays in the
// editor's text colour, except that keys take the attribute-name colour and literals the keyword
// colour when they have none of their own. The default theme paints nothing.
struct CodeEditorTheme {
    std::optional<QColor> tag;
    std::optional<QColor> attrName;
    std::optional<QColor> attrValue;
    std::optional<QColor> string;
    std::optional<QColor> comment;
    std::optional<QColor> keyword;
    // A name before ":" (JSON and YAML keys, CSS properties).
    std::optional<QColor> key;
    // true, false, null and their kin.
    std::optional<QColor> literal;
    std::optional<QColor> number;
    // A name before "(".
    std::optional<QColor> function;
};

// Highlights a document in one language: "xml" (markup: tags, attribute names and values,
// comments), the C-family languages "dart", "javascript", "typescript", "json" and "css", and
// "python", "yaml" and "matlab". Any other language, or none, highlights nothing. Comments that
// span lines (/* */, <!-- -->) carry over by block state.
//
// A pass paints at most kSliceChars characters an event-loop turn; the blocks past that stay
// plain and are painted in order on the following turns, so a large document never stalls the
// UI thread on its highlighting (loadPlainText also spares a new text the highlighter's own pass
// over every block). UI thread (the document's).
class CodeHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit CodeHighlighter(QTextDocument* document,
                             std::optional<QString> language = std::nullopt,
                             CodeEditorTheme theme = {});

    static constexpr int kSliceChars = 32 * 1024;

    // Re-highlights the whole document.
    void setLanguage(std::optional<QString> language);
    const std::optional<QString>& language() const { return _language; }
    void setTheme(CodeEditorTheme theme);
    const CodeEditorTheme& theme() const { return _theme; }

    // Sets the editor's text (the editor of this highlighter's document) without the whole
    // pass the highlighter would make on it: the first slice is painted now, the rest on the
    // following turns.
    void loadPlainText(QPlainTextEdit* editor, const QString& text);

    // Whether the language has rules.
    static bool isSupported(const QString& language);
    // Whether blocks still wait for a later turn.
    bool hasPendingBlocks() const { return _pendingFrom >= 0; }

protected:
    void highlightBlock(const QString& text) override;

private:
    enum class Role {
        tag,
        attrName,
        attrValue,
        string,
        comment,
        keyword,
        key,
        literal,
        number,
        function
    };

    std::optional<QColor> colourOf(Role role) const;
    void paint(int start, int length, Role role);
    void highlightMarkup(const QString& text, int previous);
    void highlightCode(const QString& text, int previous);
    void defer();
    void highlightSlice();

    std::optional<QString> _language;
    CodeEditorTheme _theme;
    QTimer _slice;
    qsizetype _budget = kSliceChars;
    int _pendingFrom = -1;
};

}  // namespace framework
