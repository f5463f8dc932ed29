#pragma once

#include <QByteArray>
#include <QList>
#include <stdexcept>

namespace velmora {

// The body of a server-sent event stream was not an event stream (malformed UTF-8, a line
// beyond the length limit).
class SseFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns the bytes of an event stream, block by block, into the payloads of its data lines. It
// validates UTF-8 strictly across blocks, cuts lines at LF, CR LF and a lone CR, trims them,
// keeps the lines with the data prefix ("data:" with any blanks after it, or exactly "data: "
// in the strict dialect) and stops at the payload "[DONE]". Any split of the same bytes gives
// the same payloads. Pure; holds only the current partial line.
class SseDecoder {
public:
    enum class Prefix { lenient, strict };
    static constexpr qsizetype kMaxLineBytes = 8 * 1024 * 1024;

    struct Batch {
        QList<QByteArray> payloads;
        bool done = false;  // "[DONE]" was read: nothing after it is read
    };

    explicit SseDecoder(Prefix prefix) : _prefix(prefix) {}

    // Throws SseFormatError on malformed UTF-8 or an overlong line.
    Batch feed(const char* data, qsizetype size);
    Batch feed(const QByteArray& block) { return feed(block.constData(), block.size()); }
    // The body has ended: a last line without terminator counts; a character cut short throws.
    Batch finish();
    bool isDone() const { return _done; }

private:
    void validate(const unsigned char* data, qsizetype size);
    void takeLine(const char* data, qsizetype size, Batch& batch);

    Prefix _prefix;
    QByteArray _partial;
    bool _afterCr = false;
    bool _done = false;
    // UTF-8 state: continuation bytes still due, and the range the next one must fall in.
    int _pending = 0;
    unsigned char _low = 0x80;
    unsigned char _high = 0xBF;
};

}  // namespace velmora
