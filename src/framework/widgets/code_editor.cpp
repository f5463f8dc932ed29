#include "framework/widgets/code_editor.h"

#include <QFontDatabase>

#include "framework/widgets/unwrapped_resize.h"

namespace framework {

CodeEditor::CodeEditor(QWidget* parent) : QPlainTextEdit(parent) {
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(10);
    setFont(mono);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabStopDistance(QFontMetricsF(mono).horizontalAdvance(u' ') * 4);
    _highlighter = new CodeHighlighter(document());
}

void CodeEditor::setText(const QString& text) { _highlighter->loadPlainText(this, text); }

void CodeEditor::setLanguage(std::optional<QString> language) {
    _highlighter->setLanguage(std::move(language));
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QResizeEvent passed = resizeKeepingLayouts(*this, *event);
    QPlainTextEdit::resizeEvent(&passed);
}

void CodeEditor::setTheme(CodeEditorTheme theme) { _highlighter->setTheme(std::move(theme)); }

}  // namespace framework
