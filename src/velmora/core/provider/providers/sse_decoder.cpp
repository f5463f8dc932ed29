#include "velmora/core/provider/providers/sse_decoder.h"

#include <cstring>

namespace velmora {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

[[noreturn]] void malformed() { throw SseFormatError("malformed UTF-8 in the event stream"); }

}  // namespace

void SseDecoder::validate(const unsigned char* p, qsizetype size) {
    const unsigned char* end = p + size;
    while (p < end) {
        if (_pending == 0) {
            // Eight ASCII bytes at a time.
            while (end - p >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p, 8);
                if (word & 0x8080808080808080ULL) break;
                p += 8;
            }
            if (p == end) return;
            const unsigned char c = *p++;
            if (c < 0x80) continue;
            _low = 0x80;
            _high = 0xBF;
            if (c >= 0xC2 && c <= 0xDF) {
                _pending = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                _pending = 2;
                if (c == 0xE0) _low = 0xA0;
                if (c == 0xED) _high = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                _pending = 3;
                if (c == 0xF0) _low = 0x90;
                if (c == 0xF4) _high = 0x8F;
            } else {
                malformed();
            }
            continue;
        }
        const unsigned char c = *p++;
        if (c < _low || c > _high) malformed();
        _low = 0x80;
        _high = 0xBF;
        --_pending;
    }
}

void SseDecoder::takeLine(const char* data, qsizetype size, Batch& batch) {
    while (size > 0 && isBlank(*data)) {
        ++data;
        --size;
    }
    while (size > 0 && isBlank(data[size - 1])) --size;
    if (size < 5 || std::memcmp(data, "data:", 5) != 0) return;
    data += 5;
    size -= 5;
    if (_prefix == Prefix::strict) {
        if (size == 0 || *data != ' ') return;
        ++data;
        --size;
    } else {
        while (size > 0 && isBlank(*data)) {
            ++data;
            --size;
        }
    }
    if (size == 6 && std::memcmp(data, "[DONE]", 6) == 0) {
        _done = true;
        batch.done = true;
        return;
    }
    batch.payloads.append(QByteArray(data, size));
}

SseDecoder::Batch SseDecoder::feed(const char* data, qsizetype size) {
    Batch batch;
    if (_done) {
        batch.done = true;
        return batch;
    }
    const char* p = data;
    const char* end = data + size;
    if (_afterCr && p < end) {
        _afterCr = false;
        if (*p == '\n') ++p;
    }
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', end - p));
    while (p < end && !_done) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (cr && cr < p) cr = static_cast<const char*>(std::memchr(p, '\r', end - p));
        const char* cut = lf;
        if (cr && (!cut || cr < cut)) cut = cr;
        if (!cut) {
            validate(reinterpret_cast<const unsigned char*>(p), end - p);
            if (_partial.size() + (end - p) > kMaxLineBytes) {
                throw SseFormatError("an event stream line exceeds the length limit");
            }
            _partial.append(p, end - p);
            break;
        }
        // Bytes after "[DONE]" are never read, so each line is checked only when it is taken.
        validate(reinterpret_cast<const unsigned char*>(p), cut + 1 - p);
        if (_partial.isEmpty()) {
            takeLine(p, cut - p, batch);
        } else {
            _partial.append(p, cut - p);
            takeLine(_partial.constData(), _partial.size(), batch);
            _partial.clear();
        }
        p = cut + 1;
        if (*cut == '\r') {
            if (p < end) {
                if (*p == '\n') ++p;
            } else {
                _afterCr = true;
            }
        }
    }
    return batch;
}

SseDecoder::Batch SseDecoder::finish() {
    Batch batch;
    if (_done) {
        batch.done = true;
        return batch;
    }
    if (_pending > 0) malformed();
    if (!_partial.isEmpty()) {
        takeLine(_partial.constData(), _partial.size(), batch);
        _partial.clear();
    }
    return batch;
}

}  // namespace velmora
