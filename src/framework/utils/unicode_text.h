#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace framework {

// White space as people see it: QChar::isSpace plus U+FEFF (a byte-order mark or zero-width
// no-break space that editors and spreadsheets paste in), which QString::trimmed and PCRE's \s
// both miss. Pure.
bool isUnicodeSpace(QChar c);
// `text` without the leading and trailing white space above.
QString unicodeTrimmed(QStringView text);
// The same, as a view into `text`.
QStringView unicodeTrimmedView(QStringView text);
// The same on UTF-8 text, as a view into it; bytes that are not UTF-8 are never trimmed.
QByteArrayView unicodeTrimmedUtf8View(QByteArrayView utf8);
// Whether `text` is empty or white space only.
bool isUnicodeBlank(QStringView text);
// `text` with every run of white space replaced by one blank (not trimmed).
QString unicodeSpacesCollapsed(QStringView text);

}  // namespace framework
