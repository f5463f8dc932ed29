#include "velmora/core/provider/providers/sse_decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "velmora/core/provider/providers/utf8_validation.h"

namespace velmora {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

[[noreturn]] void malformed() { throw SseFormatError("malformed UTF-8 in the event stream"); }

}  // namespace

// The byte-by-byte state machine: continues the open character, checks what follows.
bool SseDecoder::advance(Utf8State& state, const unsigned char* p, const unsigned char* end) {
    while (p < end) {
        const unsigned char c = *p++;
        if (state.pending > 0) {
            if (c < state.low || c > state.high) return false;
            state.low = 0x80;
            state.high = 0xBF;
            --state.pending;
            continue;
        }
        if (c < 0x80) continue;
        if (c >= 0xC2 && c <= 0xDF) {
            state.pending = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            state.pending = 2;
            if (c == 0xE0) state.low = 0xA0;
            if (c == 0xED) state.high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            state.pending = 3;
            if (c == 0xF0) state.low = 0x90;
            if (c == 0xF4) state.high = 0x8F;
        } else {
            return false;
        }
    }
    return true;
}

bool SseDecoder::validate(Utf8State& state, const unsigned char* p, qsizetype size) {
    const unsigned char* end = p + size;
    // A character the last block left open is finished byte by byte.

    const unsigned char* start = p + std::min<qsizetype>(state.pending, size);
    if (!advance(state, p, start)) return false;
    if (start == end) return true;
    // The whole characters go to the vector check; one cut off by the block's end is left to
    // the state machine.
    const unsigned char* cut = end;
    for (qsizetype back = 1; back <= 3 && end - back >= start; ++back) {
        const unsigned char c = end[-back];
        if ((c & 0xC0) == 0x80) continue;
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (length > back) cut = end - back;
        break;
    }
    return isValidUtf8Run(start, cut - start) && advance(state, cut, end);
}

void SseDecoder::check(const char* data, qsizetype size) {
    if (!validate(_utf8, reinterpret_cast<const unsigned char*>(data), size)) malformed();
}

void SseDecoder::takeLine(const char* data, qsizetype size, Batch& batch) {
    while (size > 0 && isBlank(*data)) {
        ++data;
        --size;
    }
    while (size > 0 && isBlank(data[size - 1])) --size;
    if (size == 0) {
        dispatch(batch);
        return;
    }
    if (size < 5 || std::memcmp(data, "data:", 5) != 0) return;
    data += 5;
    size -= 5;
    if (_prefix == Prefix::strict) {
        if (size > 0 && *data == ' ') {
            ++data;
            --size;
        }
    } else {
        while (size > 0 && isBlank(*data)) {
            ++data;
            --size;
        }
    }
    if (size == 6 && std::memcmp(data, "[DONE]", 6) == 0) {
        // Some servers send no blank line before the end.
        if (_pending || _inEvent) dispatch(batch);
        _done = true;
        batch.done = true;
        return;
    }
    appendData(QByteArrayView(data, size));
}

void SseDecoder::appendData(QByteArrayView data) {
    if (!_pending && !_inEvent) {
        _pending = data;
        return;
    }
    keepPending();
    if (_event.size() + 1 + data.size() > kMaxEventBytes) {
        throw SseFormatError("an event stream event exceeds the length limit");
    }
    _event.append('\n');
    _event.append(data);
}

void SseDecoder::keepPending() {
    if (!_pending) return;
    _event = _pending->toByteArray();
    _inEvent = true;
    _pending.reset();
}

void SseDecoder::dispatch(Batch& batch) {
    QByteArrayView payload;
    if (_pending) {
        payload = *_pending;
        _pending.reset();
    } else if (_inEvent) {
        batch.joined.append(std::exchange(_event, QByteArray()));
        _inEvent = false;
        payload = batch.joined.last();
    } else {
        return;
    }
    if (payload == QByteArrayView("[DONE]")) {
        _done = true;
        batch.done = true;
        return;
    }
    batch.payloads.append(payload);
}

SseDecoder::Batch SseDecoder::feed(const QByteArray& block) {
    Batch batch;
    batch.block = block;
    feedInto(batch.block.constData(), batch.block.size(), batch);
    return batch;
}

SseDecoder::Batch SseDecoder::feed(const char* data, qsizetype size) {
    Batch batch;
    feedInto(data, size, batch);
    return batch;
}

void SseDecoder::feedInto(const char* data, qsizetype size, Batch& batch) {
    if (_done) {
        batch.done = true;
        return;
    }
    // Bytes after "[DONE]" are never read: a block with malformed bytes is checked line by
    // line, so only the lines before the end can fail it.
    Utf8State whole = _utf8;
    const bool checkLines = !validate(whole, reinterpret_cast<const unsigned char*>(data), size);
    if (!checkLines) _utf8 = whole;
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
            if (checkLines) check(p, end - p);
            if (_partial.size() + (end - p) > kMaxLineBytes) {
                throw SseFormatError("an event stream line exceeds the length limit");
            }
            _partial.append(p, end - p);
            break;
        }
        if (checkLines) check(p, cut + 1 - p);
        if (_partial.size() + (cut - p) > kMaxLineBytes) {
            throw SseFormatError("an event stream line exceeds the length limit");
        }
        if (_partial.isEmpty()) {
            takeLine(p, cut - p, batch);
        } else {
            _partial.append(p, cut - p);
            batch.joined.append(std::exchange(_partial, QByteArray()));
            takeLine(batch.joined.last().constData(), batch.joined.last().size(), batch);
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
    if (!_done) keepPending();
}

SseDecoder::Batch SseDecoder::finish() {
    Batch batch;
    if (_done) {
        batch.done = true;
        return batch;
    }
    if (_utf8.pending > 0) malformed();
    if (!_partial.isEmpty()) {
        batch.joined.append(std::exchange(_partial, QByteArray()));
        takeLine(batch.joined.last().constData(), batch.joined.last().size(), batch);
    }
    // An event the body ended without a blank line still counts.
    if (!_done) dispatch(batch);
    return batch;
}

}  // namespace velmora
