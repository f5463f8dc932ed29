#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

namespace agent {

// Finds the elements of one JSON array in a text handed over piece by piece, without parsing it
// whole: each element's text (from its first byte to the comma or bracket after it) goes to the
// sink as soon as it is complete. Only the element begun is kept between pieces. Text that is no
// array of elements fails the scan for good: no opening bracket, an empty element (a trailing or
// doubled comma), brackets that do not pair, text after the closing bracket, a sink that refuses an
// element. Whether an element is valid JSON is the sink's to say. Any thread; one scanner per text.
class DatasetArrayScanner {
public:
    using ElementSink = std::function<bool(QByteArrayView element)>;

    explicit DatasetArrayScanner(ElementSink sink) : _sink(std::move(sink)) {}

    // Scans the next piece of the text; after a failure it is not looked at.
    void scan(QByteArrayView piece);
    bool failed() const { return _state == State::failed; }
    // Whether the text so far is one whole array whose every element the sink took.
    bool complete() const { return _state == State::closed; }

private:
    enum class State { opening, firstElement, element, inElement, closed, failed };

    ElementSink _sink;
    // The text from the element begun on; `_scanned` and `_elementStart` index it.
    QByteArray _text;
    State _state = State::opening;
    qsizetype _scanned = 0;
    qsizetype _elementStart = 0;
    int _depth = 0;
    bool _inString = false;
    bool _escaped = false;
};

}  // namespace agent
