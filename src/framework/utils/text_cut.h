#pragma once

#include <QByteArray>
#include <QString>

namespace framework {

// Cuts that never split a character. Lengths of texts are UTF-16 code units; a cut that would
// fall between the two units of a surrogate pair keeps one unit fewer. Any thread.

// How many code units of `text` a cut at `limit` keeps (at most `limit`, never negative).
qsizetype cutLength(const QString& text, qsizetype limit);
// The first cutLength(text, limit) code units.
QString cutText(const QString& text, qsizetype limit);
// How many bytes of UTF-8 `bytes` a cut at `limit` keeps: it ends after a whole sequence, so a
// lead byte and its continuation bytes stay together.
qsizetype utf8CutLength(const QByteArray& bytes, qsizetype limit);
// `text` without the white space at its end.
QString withoutTrailingWhitespace(const QString& text);

}  // namespace framework
