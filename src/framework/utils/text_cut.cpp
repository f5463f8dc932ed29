#include "framework/utils/text_cut.h"

#include <algorithm>

namespace framework {

qsizetype cutLength(const QString& text, qsizetype limit) {
    if (limit <= 0) return 0;
    if (text.size() <= limit) return text.size();
    qsizetype kept = limit;
    if (text[kept - 1].isHighSurrogate() && text[kept].isLowSurrogate()) --kept;
    return kept;
}

QString cutText(const QString& text, qsizetype limit) { return text.left(cutLength(text, limit)); }

qsizetype utf8CutLength(const QByteArray& bytes, qsizetype limit) {
    if (limit <= 0) return 0;
    if (bytes.size() <= limit) return bytes.size();
    // Step back over continuation bytes (10xxxxxx) to the start of the sequence the cut falls
    // in; that sequence goes whole or not at all.
    qsizetype start = limit;
    while (start > 0 && (static_cast<unsigned char>(bytes[start]) & 0xC0) == 0x80) --start;
    return start;
}

QString withoutTrailingWhitespace(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace()) --end;
    return text.left(end);
}

}  // namespace framework
