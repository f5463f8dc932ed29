#include "framework/widgets/plain_text_appending.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

namespace framework {

void appendPlainTextInTurns(QPlainTextEdit* editor, QString text) {
    if (text.isEmpty()) return;
    auto* turns = new QTimer(editor);
    turns->setInterval(0);
    QObject::connect(turns, &QTimer::timeout, editor,
                     [editor, turns, text = std::move(text), at = qsizetype(0)]() mutable {
                         qsizetype end = std::min(text.size(), at + kAppendSliceChars);
                         if (end < text.size()) {
                             const qsizetype line = text.lastIndexOf(QLatin1Char('\n'), end - 1);
                             if (line >= at)
                                 end = line + 1;
                             else if (text[end - 1].isHighSurrogate())
                                 --end;
                         }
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

}  // namespace framework
