#include "framework/core/utils/csv_byte_reader.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace framework {

namespace {

constexpr std::uint64_t kLowBits = 0x7F7F'7F7F'7F7F'7F7FULL;

// The high bit of each byte of `word` that is zero, exactly (no borrow runs into its neighbours).
std::uint64_t zeroBytes(std::uint64_t word) {
    return ~(((word & kLowBits) + kLowBits) | word | kLowBits);
}

constexpr std::uint64_t repeated(char c) { return 0x0101'0101'0101'0101ULL * std::uint8_t(c); }

// Where the first "," or "\n" at or after `pos` is, else `size`; eight bytes at a time, since
// most fields are longer than one.
qsizetype fieldEnd(const char* data, qsizetype pos, qsizetype size) {
    for (; pos + 8 <= size; pos += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + pos, sizeof word);
        const std::uint64_t found =
            zeroBytes(word ^ repeated(',')) | zeroBytes(word ^ repeated('\n'));
        if (found == 0) continue;
        if constexpr (std::endian::native == std::endian::little) {
            return pos + std::countr_zero(found) / 8;
        } else {
            return pos + std::countl_zero(found) / 8;
        }
    }
    while (pos < size && data[pos] != ',' && data[pos] != '\n') ++pos;
    return pos;
}

}  // namespace

CsvByteReader::CsvByteReader(QByteArrayView text) : _text(text) {}

void CsvByteReader::readRow(std::vector<QByteArrayView>* fields) {
    fields->clear();
    if (atEnd()) return;
    const char* const data = _text.data();
    const qsizetype size = _text.size();
    while (true) {
        if (_pos < size && data[_pos] == '"') {
            fields->push_back(readQuotedField());
        } else {
            const qsizetype end = fieldEnd(data, _pos, size);
            fields->emplace_back(data + _pos, end - _pos);
            _pos = end;
        }
        if (_pos < size && data[_pos] == ',') {
            ++_pos;
            continue;
        }
        // At a "\n" or the end.
        _pos = _pos < size ? _pos + 1 : size;
        return;
    }
}

// Reads the field whose opening quote is at _pos, with any text after its closing quote, and
// leaves _pos on the "," or "\n" after it, or at the end.
QByteArrayView CsvByteReader::readQuotedField() {
    const char* const data = _text.data();
    const qsizetype size = _text.size();
    qsizetype pos = _pos + 1;
    QByteArrayView quoted;
    QByteArray joined;
    bool isJoined = false;
    while (true) {
        const auto* quote = static_cast<const char*>(std::memchr(data + pos, '"', size - pos));
        const qsizetype end = quote ? quote - data : size;
        const QByteArrayView piece(data + pos, end - pos);
        pos = quote ? end + 1 : size;
        const bool doubled = pos < size && data[pos] == '"';
        if (doubled || isJoined) {
            isJoined = true;
            joined.append(piece);
        } else {
            quoted = piece;
        }
        if (!doubled) break;
        joined.append('"');
        ++pos;
    }
    const qsizetype restEnd = fieldEnd(data, pos, size);
    const QByteArrayView rest(data + pos, restEnd - pos);
    _pos = restEnd;
    if (rest.isEmpty() && !isJoined) return quoted;
    if (!isJoined) joined = quoted.toByteArray();
    joined.append(rest);
    _unquoted.push_back(std::move(joined));
    return _unquoted.back();
}

}  // namespace framework
