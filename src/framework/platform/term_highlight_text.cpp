#include "framework/platform/term_highlight_text.h"

#include <QTextCursor>
#include <algorithm>

namespace framework {

TermHighlightText::TermHighlightText(QString text, QStringList terms, QWidget* parent)
    : QTextEdit(parent), _terms(std::move(terms)) {
    setReadOnly(true);
    setAcceptRichText(false);
    setText(text);
}

void TermHighlightText::setText(const QString& text) {
    if (text == _text && !document()->isEmpty()) return;
    _text = text;
    setPlainText(text);
    mark();
}

void TermHighlightText::setTerms(const QStringList& terms) {
    if (terms == _terms) return;
    _terms = terms;
    mark();
}

QList<QPair<int, int>> TermHighlightText::markedRanges() const {
    QList<QPair<int, int>> ranges;
    for (const auto& s : extraSelections()) {
        ranges.append(
            {s.cursor.selectionStart(), s.cursor.selectionEnd() - s.cursor.selectionStart()});
    }
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

void TermHighlightText::mark() {
    QList<QTextEdit::ExtraSelection> selections;
    QTextCharFormat red;
    red.setForeground(Qt::red);
    // The document holds the text with line breaks as block separators, one character each, so
    // offsets into the text are offsets into the document.
    for (const QString& term : _terms) {
        if (term.isEmpty()) continue;
        for (qsizetype at = _text.indexOf(term, 0, Qt::CaseInsensitive); at >= 0;
             at = _text.indexOf(term, at + 1, Qt::CaseInsensitive)) {
            QTextCursor cursor(document());
            cursor.setPosition(int(at));
            cursor.setPosition(int(at + term.size()), QTextCursor::KeepAnchor);
            selections.append({cursor, red});
        }
    }
    setExtraSelections(selections);
}

}  // namespace framework
