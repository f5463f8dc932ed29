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

namespace {

// The character of UTF-8 text that starts at `lead` (`size` bytes long, continuation bytes
// included) when it is white space; every such character is in the BMP, so has one to three bytes.
bool isUtf8Space(const char* lead, qsizetype size) {
    const auto byte = [&](qsizetype i) { return char16_t(uchar(lead[i])); };
    if (size == 1) return byte(0) == u' ' || (byte(0) >= u'\t' && byte(0) <= u'\r');
    if (size == 2 && (byte(0) & 0xE0) == 0xC0) {
        return isUnicodeSpace(QChar(char16_t((byte(0) & 0x1F) << 6 | (byte(1) & 0x3F))));
    }
    if (size == 3 && (byte(0) & 0xF0) == 0xE0) {
        return isUnicodeSpace(
            QChar(char16_t((byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F))));
    }
    return false;
}

bool isContinuation(char c) { return (uchar(c) & 0xC0) == 0x80; }

}  // namespace

QByteArrayView unicodeTrimmedUtf8View(QByteArrayView utf8) {
    const auto plainEnd = [](char c) { return uchar(c) > u' ' && uchar(c) < 0x80; };
    // The common case: a value that starts and ends with a visible ASCII character.
    if (utf8.isEmpty() || (plainEnd(utf8.front()) && plainEnd(utf8.back()))) return utf8;
    const char* const data = utf8.data();
    qsizetype start = 0;
    qsizetype end = utf8.size();
    while (start < end) {
        qsizetype size = 1;
        if (uchar(data[start]) >= 0x80) {
            while (size < 3 && start + size < end && isContinuation(data[start + size])) ++size;
        }
        if (!isUtf8Space(data + start, size)) break;
        start += size;
    }
    while (end > start) {
        qsizetype size = 1;
        if (uchar(data[end - 1]) >= 0x80) {
            while (size < 3 && end - size > start && isContinuation(data[end - size])) ++size;
        }
        if (!isUtf8Space(data + end - size, size)) break;
        end -= size;
    }
    return utf8.sliced(start, end - start);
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
