#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <optional>

#include "framework/widgets/code_highlighter.h"

namespace framework {

// The most bytes of a file the code editor and the file viewers read: a larger file is refused
// instead of loaded.
inline constexpr qint64 kMaxEditorFileBytes = 5 * 1024 * 1024;

// A plain-text editor with syntax highlighting, in a monospace font. The language follows the
// viewers' table ("xml", "dart", "javascript", "typescript", "python", "yaml", "json", "css");
// any other, or none, leaves the text plain. A large text is highlighted over several event-loop
// turns (CodeHighlighter). Unwrapped, a width change lays out no line anew
// (resizeKeepingLayouts). `textChanged` fires on every edit and on setText. UI thread.
class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeEditor(QWidget* parent = nullptr);

    // The inset of the text inside the frame.
    using QPlainTextEdit::setViewportMargins;

    void setText(const QString& text);
    QString text() const { return toPlainText(); }
    void setLanguage(std::optional<QString> language);
    const std::optional<QString>& language() const { return _highlighter->language(); }
    void setTheme(CodeEditorTheme theme);
    const CodeEditorTheme& theme() const { return _highlighter->theme(); }
    // Highlights only the lines shown and about a screen either side, and those scrolled or
    // resized into view, so a large text is not laid out line by line.
    void highlightShownLinesOnly() { _highlighter->followViewport(this); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CodeHighlighter* _highlighter = nullptr;
};

}  // namespace framework
