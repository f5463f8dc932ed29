#pragma once

#include <QByteArrayView>
#include <functional>

namespace agent {

// Finds the elements of one JSON array in a text that grows at its end, without parsing it
// whole: each element's text (from its first byte to the comma or bracket after it) goes to the
// sink as soon as it is complete. Text that is no array of elements fails the scan for good: no
// opening bracket, an empty element (a trailing or doubled comma), brackets that do not pair,
// text after the closing bracket, a sink that refuses an element. Whether an element is valid
// JSON is the sink's to say. Any thread; one scanner per text.
class DatasetArrayScanner {
public:
    using ElementSink = std::function<bool(QByteArrayView element)>;

    explicit DatasetArrayScanner(ElementSink sink) : _sink(std::move(sink)) {}

    // Scans what `text` holds beyond what the previous calls saw; `text` starts with it.
    void scan(QByteArrayView text);
    bool failed() const { return _state == State::failed; }
    // Whether the text so far is one whole array whose every element the sink took.
    bool complete() const { return _state == State::closed; }

private:
    enum class State { opening, firstElement, element, inElement, closed, failed };

    ElementSink _sink;
    State _state = State::opening;
    qsizetype _scanned = 0;
    qsizetype _elementStart = 0;
    int _depth = 0;
    bool _inString = false;
    bool _escaped = false;
};

}  // namespace agent
