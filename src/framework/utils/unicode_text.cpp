#include "framework/utils/unicode_text.h"

namespace framework {

bool isUnicodeSpace(QChar c) { return c.isSpace() || c.unicode() == 0xFEFF; }

QStringView unicodeTrimmedView(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isUnicodeSpace(text[start])) ++start;
    while (end > start && isUnicodeSpace(text[end - 1])) --end;
    return text.sliced(start, end - start);
}

QString unicodeTrimmed(QStringView text) { return unicodeTrimmedView(text).toString(); }

bool isUnicodeBlank(QStringView text) {
    for (const QChar c : text) {
        if (!isUnicodeSpace(c)) return false;
    }
    return true;
}

QString unicodeSpacesCollapsed(QStringView text) {
    QString out;
    out.reserve(text.size());
    bool inRun = false;
    for (const QChar c : text) {
        if (isUnicodeSpace(c)) {
            if (!inRun) out += u' ';
            inRun = true;
        } else {
            out += c;
            inRun = false;
        }
    }
    return out;
}

}  // namespace framework
