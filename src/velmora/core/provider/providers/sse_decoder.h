#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>
#include <stdexcept>

namespace velmora {

// The body of a server-sent event stream was not an event stream (malformed UTF-8, a line
// beyond the length limit).
class SseFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns the bytes of an event stream, block by block, into the data of its events. It
// validates UTF-8 strictly across blocks, cuts lines at LF, CR LF and a lone CR, trims them,
// and joins the data lines of one event with LF: a blank line, or the end of the body, ends
// the event. After "data:" one blank is optional; the lenient dialect drops every blank there.
// The payload "[DONE]" ends the stream (a "[DONE]" data line also ends an event it follows).
// Comments and the other fields are passed over. Every line and every event is capped. Any
// split of the same bytes gives the same payloads. Pure; holds the current partial line and
// the data of the current event.
class SseDecoder {
public:
    enum class Prefix { lenient, strict };
    static constexpr qsizetype kMaxLineBytes = 8 * 1024 * 1024;
    static constexpr qsizetype kMaxEventBytes = 8 * 1024 * 1024;

    // The payloads of the lines a block completed. They point into the fed block (kept by
    // the batch when it was a QByteArray) or into the batch itself: valid while both live.
    struct Batch {
        QList<QByteArrayView> payloads;
        bool done = false;  // "[DONE]" was read: nothing after it is read
        QByteArray block;
        QList<QByteArray> joined;
    };

    explicit SseDecoder(Prefix prefix) : _prefix(prefix) {}

    // Throws SseFormatError on malformed UTF-8, an overlong line or an overlong event.
    Batch feed(const char* data, qsizetype size);
    Batch feed(const QByteArray& block);
    // The body has ended: a last line without terminator counts; a character cut short throws.
    Batch finish();
    bool isDone() const { return _done; }

private:
    struct Utf8State {
        int pending = 0;           // continuation bytes still due
        unsigned char low = 0x80;  // the range the next one must fall in
        unsigned char high = 0xBF;
    };

    // False (with the state where it failed) on malformed bytes.
    static bool validate(Utf8State& state, const unsigned char* data, qsizetype size);
    static bool advance(Utf8State& state, const unsigned char* p, const unsigned char* end);
    void check(const char* data, qsizetype size);
    void takeLine(const char* data, qsizetype size, Batch& batch);
    void appendData(QByteArrayView data);
    void dispatch(Batch& batch);
    // The event's data is held as a view while it is one line of the current feed, and copied
    // before the feed returns.
    void keepPending();
    void feedInto(const char* data, qsizetype size, Batch& batch);

    Prefix _prefix;
    QByteArray _partial;
    QByteArray _event;
    bool _inEvent = false;  // a data line of the current event is held in _event
    std::optional<QByteArrayView> _pending;
    bool _afterCr = false;
    bool _done = false;
    Utf8State _utf8;
};

}  // namespace velmora
