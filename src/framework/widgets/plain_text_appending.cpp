#include "framework/widgets/plain_text_appending.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

namespace framework {

namespace {

// Where a slice of at most `size` characters from `at` ends: after its last line break, else
// at its size with a surrogate pair kept whole.
qsizetype sliceEnd(const QString& text, qsizetype at, qsizetype size) {
    qsizetype end = std::min(text.size(), at + size);
    if (end == text.size()) return end;
    const qsizetype line = text.lastIndexOf(QLatin1Char('\n'), end - 1);
    if (line >= at) return line + 1;
    return text[end - 1].isHighSurrogate() ? end - 1 : end;
}

}  // namespace

void appendPlainTextInTurns(QPlainTextEdit* editor, QString text) {
    if (text.isEmpty()) return;
    auto* turns = new QTimer(editor);
    turns->setInterval(0);
    QObject::connect(turns, &QTimer::timeout, editor,
                     [editor, turns, text = std::move(text), at = qsizetype(0)]() mutable {
                         const qsizetype end = sliceEnd(text, at, kAppendSliceChars);
                         QTextDocument* doc = editor->document();
                         const bool undo = doc->isUndoRedoEnabled();
                         doc->setUndoRedoEnabled(false);
                         QTextCursor cursor(doc);
                         cursor.movePosition(QTextCursor::End);
                         cursor.insertText(QStringView(text).sliced(at, end - at).toString());
                         doc->setUndoRedoEnabled(undo);
                         at = end;
                         if (at < text.size()) return;
                         turns->stop();
                         turns->deleteLater();
                     });
    turns->start();
}

void showPlainTextInTurns(QPlainTextEdit* editor, const QString& text,
                          const std::function<void(const QString&)>& load) {
    const qsizetype cut = sliceEnd(text, 0, kShownAtOnceChars);
    if (cut == text.size()) {
        load(text);
        return;
    }
    load(text.left(cut));
    appendPlainTextInTurns(editor, text.mid(cut));
}

}  // namespace framework
