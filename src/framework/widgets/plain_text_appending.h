#pragma once

#include <QString>

class QPlainTextEdit;

namespace framework {

// Appends `text` to the end of `editor`'s document a slice an event-loop turn (about
// kAppendSliceChars characters, cut after a line break where the slice holds one), so that a
// text of mebibytes never holds the UI thread for long: a large file shows its first lines at
// once and the rest follows. The user's cursor, selection and scroll position stay where they
// are. What is appended cannot be undone. Stops when the editor is destroyed. UI thread.
void appendPlainTextInTurns(QPlainTextEdit* editor, QString text);

inline constexpr qsizetype kAppendSliceChars = 64 * 1024;

}  // namespace framework
