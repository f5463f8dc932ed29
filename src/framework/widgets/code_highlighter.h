#pragma once

#include <QColor>
#include <QString>
#include <QSyntaxHighlighter>
#include <optional>

namespace framework {

// The colours of the token roles a code editor paints; a role without a colour stays in the
// editor's text colour. The default theme paints nothing.
struct CodeEditorTheme {
    std::optional<QColor> tag;
    std::optional<QColor> attrName;
    std::optional<QColor> attrValue;
    std::optional<QColor> string;
    std::optional<QColor> comment;
    std::optional<QColor> keyword;
};

// Highlights a document in one language: "xml" (markup: tags, attribute names and values,
// comments), the C-family languages "dart", "javascript", "typescript", "json" and "css", and
// "python" and "yaml". Any other language, or none, highlights nothing. Comments that span
// lines (/* */, <!-- -->) carry over by block state. UI thread (the document's).
class CodeHighlighter : public QSyntaxHighlighter {
public:
    explicit CodeHighlighter(QTextDocument* document);

    // Re-highlights the whole document.
    void setLanguage(std::optional<QString> language);
    const std::optional<QString>& language() const { return _language; }
    void setTheme(CodeEditorTheme theme);
    const CodeEditorTheme& theme() const { return _theme; }

    // Whether the language has rules.
    static bool isSupported(const QString& language);

protected:
    void highlightBlock(const QString& text) override;

private:
    enum class Role { tag, attrName, attrValue, string, comment, keyword };

    std::optional<QColor> colourOf(Role role) const;
    void paint(int start, int length, Role role);

    std::optional<QString> _language;
    CodeEditorTheme _theme;
};

}  // namespace framework
