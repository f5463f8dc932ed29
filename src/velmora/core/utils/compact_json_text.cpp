#include "velmora/core/utils/compact_json_text.h"

#include <QByteArray>
#include <QStringEncoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "framework/core/json/json.h"

namespace velmora {

void appendCompactInteger(std::string& out, std::int64_t value) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, std::size_t(end - buffer));
}

void appendCompactInteger(std::string& out, std::uint64_t value) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, std::size_t(end - buffer));
}

// Number.prototype.toString's layout of the shortest round-trip digits, with ".0" on a whole
// value that is written without an exponent.
void appendCompactDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        throw framework::JsonFormatError("<value>", "NaN and infinities have no JSON form");
    }
    if (std::signbit(value)) {
        out += '-';
        value = -value;
    }
    char buffer[32];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, std::size_t(end - buffer));
    const std::size_t e = text.find('e');
    char digits[24];
    int k = 0;
    for (char c : text.substr(0, e)) {
        if (c != '.') digits[k++] = c;
    }
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    const int n = exponent + 1;  // digits before the decimal point
    if (k <= n && n <= 21) {
        out.append(digits, std::size_t(k));
        out.append(std::size_t(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 21) {
        out.append(digits, std::size_t(n));
        out += '.';
        out.append(digits + n, std::size_t(k - n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(std::size_t(-n), '0');
        out.append(digits, std::size_t(k));
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits + 1, std::size_t(k - 1));
        }
        out += n - 1 >= 0 ? "e+" : "e-";
        appendCompactInteger(out, std::int64_t(std::abs(n - 1)));
    }
}

namespace {

// Whether any of the eight bytes of `word` needs an escape (below 0x20, '"' or '\\'). Each test
// is exact for the word as a whole, though not for which byte.
bool compactWordNeedsEscape(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto hasZeroByte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    const std::uint64_t below = (word - kOnes * 0x20) & ~word & kHighs;
    return (below | hasZeroByte(word ^ (kOnes * '"')) | hasZeroByte(word ^ (kOnes * '\\'))) != 0;
}

}  // namespace

void appendCompactString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Runs of bytes that need no escape are appended whole; eight are checked at a time.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        while (i + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            if (compactWordNeedsEscape(word)) break;
            i += 8;
        }
        if (i >= text.size()) break;
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.data() + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += "\\u00";
                out += kHex[u >> 4];
                out += kHex[u & 0xF];
        }
    }
    out.append(text.data() + runStart, text.size() - runStart);
    out += '"';
}

void appendUtf8(std::string& out, QStringView text) {
    // The encoder writes U+FFFD for a lone surrogate where toUtf8 writes "?": a text with any
    // surrogate goes through toUtf8.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); })) {
        const QByteArray utf8 = text.toUtf8();
        out.append(utf8.constData(), std::size_t(utf8.size()));
        return;
    }
    const std::size_t start = out.size();
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    out.resize(start + std::size_t(encoder.requiredSpace(text.size())));
    char* const end = encoder.appendToBuffer(out.data() + start, text);
    out.resize(std::size_t(end - out.data()));
}

void appendCompactString(std::string& out, QStringView text) {
    // Converted straight into `out`; only a text that needs escapes is written a second time.
    const std::size_t start = out.size();
    out += '"';
    appendUtf8(out, text);
    const bool plain = std::all_of(out.begin() + std::ptrdiff_t(start) + 1, out.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\';
    });
    if (plain) {
        out += '"';
        return;
    }
    const std::string utf8 = out.substr(start + 1);
    out.resize(start);
    appendCompactString(out, std::string_view(utf8));
}

}  // namespace velmora
