#include "agent_benches/zareve/sources/zareve_europepmc_text_extraction.h"

#include <QChar>
#include <cstring>

namespace agent_benches {

namespace {

bool europePmcAsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The length of the strict UTF-8 sequence that starts at `at` and its code point; 0 when the
// bytes up to `end` hold none there.
int europePmcUtf8Sequence(const unsigned char* at, const unsigned char* end, char32_t& code) {
    const unsigned char lead = *at;
    int length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (end - at < length) return 0;
    for (int i = 1; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (at[i] & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool europePmcUtf8(const unsigned char* at, const unsigned char* end) {
    char32_t code = 0;
    while (at < end) {
        if (*at < 0x80) {
            ++at;
            continue;
        }
        const int length = europePmcUtf8Sequence(at, end, code);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

struct EuropePmcEntity {
    const char* name;  // after "&", with its ";"
    int length;
    char decoded;
};

constexpr EuropePmcEntity kEuropePmcEntities[] = {
    {"amp;", 4, '&'}, {"lt;", 3, '<'}, {"gt;", 3, '>'}, {"quot;", 5, '"'}, {"apos;", 5, '\''}};

}  // namespace

std::optional<QByteArray> europePmcExtractText(QByteArrayView xml) {
    const auto* at = reinterpret_cast<const unsigned char*>(xml.data());
    const auto* const end = at + xml.size();
    if (xml.startsWith("\xEF\xBB\xBF")) at += 3;
    // The text only ever shrinks, so it is written in place of a buffer of the XML's size, whose
    // untouched pages take no memory.
    QByteArray text(xml.size(), Qt::Uninitialized);
    char* const out = text.data();
    qsizetype written = 0;
    // The length up to the last character that is no white space: trimming cuts there.
    qsizetype kept = 0;
    bool space = false;
    const auto put = [&](const unsigned char* bytes, int length, bool isSpace) {
        // Leading white space goes, and a run of ASCII white space before text is one space.
        if (written == 0 && isSpace) return;
        if (space && written > 0) out[written++] = ' ';
        space = false;
        std::memcpy(out + written, bytes, size_t(length));
        written += length;
        if (!isSpace) kept = written;
    };
    // The first ">" at or after the current byte, `end` when there is none.
    const unsigned char* closing = at;
    while (at < end) {
        const unsigned char c = *at;
        if (c >= 0x80) {
            char32_t code = 0;
            const int length = europePmcUtf8Sequence(at, end, code);
            if (length == 0) return std::nullopt;
            put(at, length, QChar::isSpace(code));
            at += length;
            continue;
        }
        if (europePmcAsciiSpace(c)) {
            space = true;
            ++at;
            continue;
        }
        if (c == '<') {
            if (closing != end && closing <= at) {
                const void* found = std::memchr(at + 1, '>', size_t(end - at - 1));
                closing = found ? static_cast<const unsigned char*>(found) : end;
            }
            if (closing != end && closing > at + 1) {
                if (!europePmcUtf8(at + 1, closing)) return std::nullopt;
                space = true;
                at = closing + 1;
                continue;
            }
        } else if (c == '&') {
            const qsizetype left = end - at - 1;
            bool decoded = false;
            for (const EuropePmcEntity& entity : kEuropePmcEntities) {
                if (left >= entity.length && std::memcmp(at + 1, entity.name, entity.length) == 0) {
                    put(reinterpret_cast<const unsigned char*>(&entity.decoded), 1, false);
                    at += 1 + entity.length;
                    decoded = true;
                    break;
                }
            }
            if (decoded) continue;
        }
        put(at, 1, false);
        ++at;
    }
    text.truncate(kept);
    return text;
}

}  // namespace agent_benches
