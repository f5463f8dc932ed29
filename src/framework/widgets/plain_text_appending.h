#pragma once

#include <QString>
#include <functional>

class QPlainTextEdit;

namespace framework {

// Appends `text` to the end of `editor`'s document a slice an event-loop turn (about
// kAppendSliceChars characters, cut after a line break where the slice holds one), so that a
// text of mebibytes never holds the UI thread for long: a large file shows its first lines at
// once and the rest follows. The user's cursor, selection and scroll position stay where they
// are. What is appended cannot be undone. Stops when the editor is destroyed. UI thread.
void appendPlainTextInTurns(QPlainTextEdit* editor, QString text);

// Shows `text` in `editor` through `load`, which replaces the editor's text: a text of up to
// kShownAtOnceChars whole, a larger one up to its last line break before that size, the rest
// appended as above. What reads the whole text while it still comes (a copy) reads `text`.
void showPlainTextInTurns(QPlainTextEdit* editor, const QString& text,
                          const std::function<void(const QString&)>& load);

inline constexpr qsizetype kAppendSliceChars = 64 * 1024;
inline constexpr qsizetype kShownAtOnceChars = 256 * 1024;

}  // namespace framework
