#pragma once

#include <QColor>
#include <QPointer>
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
// span lines (/* */, <!-- -->) carry over by block state, which every block keeps.
//
// A pass paints at most kSliceChars characters (and reads the states of at most kScanChars) an
// event-loop turn; the blocks past that stay plain and are painted in order on the following
// turns, so a large document never stalls the UI thread on its highlighting. Following an editor
// (followViewport), only the blocks it shows and about a screen either side are painted: the
// others keep their state but no formats, so a large text is not laid out line by line, and
// blocks scrolled or resized into view are painted then. UI thread (the document's).
class CodeHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit CodeHighlighter(QTextDocument* document,
                             std::optional<QString> language = std::nullopt,
                             CodeEditorTheme theme = {});

    static constexpr int kSliceChars = 32 * 1024;
    static constexpr int kScanChars = 512 * 1024;

    // Re-highlights the whole document.
    void setLanguage(std::optional<QString> language);
    const std::optional<QString>& language() const { return _language; }
    void setTheme(CodeEditorTheme theme);
    const CodeEditorTheme& theme() const { return _theme; }

    // Sets the editor's text (the editor of this highlighter's document): the first slice is
    // painted now, the rest on the following turns.
    void loadPlainText(QPlainTextEdit* editor, const QString& text);
    // Paints only what `editor` (the editor of this highlighter's document) shows, and what it
    // comes to show on a scroll or a resize. Until then, or once it is gone, every block.
    void followViewport(QPlainTextEdit* editor);

    // Whether the language has rules.
    static bool isSupported(const QString& language);
    // Whether blocks still wait for a later turn.
    bool hasPendingBlocks() const { return _scanFrom >= 0 || _paintPending; }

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
    // The state a block of `text` after a block in state `previous` ends in; paints its tokens
    // while _paintOn.
    int scan(const QString& text, int previous);
    int scanMarkup(const QString& text, int previous);
    int scanCode(const QString& text, int previous);
    void onContentsChange(int from, int removed, int added);
    void restart();
    bool scanSlice();
    void updateWindow();
    void pass();

    std::optional<QString> _language;
    CodeEditorTheme _theme;
    QTimer _slice;
    QPointer<QPlainTextEdit> _editor;
    qsizetype _budget = kSliceChars;
    // Blocks from _scanFrom may hold a stale state, up to _scanTo at least; -1: none.
    int _scanFrom = -1;
    int _scanTo = -1;
    int _knownBlocks = 0;
    // Without an editor, every block before it is painted.
    int _paintFrom = 0;
    int _windowFirst = 0;
    int _windowLast = 0;
    bool _paintOn = false;
    bool _painting = false;
    bool _paintPending = false;
};

}  // namespace framework
