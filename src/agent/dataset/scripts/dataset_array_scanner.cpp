#include "agent/dataset/scripts/dataset_array_scanner.h"

namespace agent {

namespace {

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

void DatasetArrayScanner::scan(QByteArrayView piece) {
    if (_state == State::failed) return;
    _text.append(piece);
    const QByteArrayView text(_text);
    for (qsizetype i = _scanned; i < text.size() && _state != State::failed; ++i) {
        const char c = text[i];
        switch (_state) {
            case State::opening:
                if (c == '[') {
                    _state = State::firstElement;
                } else if (!isJsonSpace(c)) {
                    _state = State::failed;
                }
                break;
            case State::firstElement:
            case State::element:
                if (isJsonSpace(c)) break;
                if (c == ']' && _state == State::firstElement) {
                    _state = State::closed;
                } else if (c == ',' || c == ']') {
                    _state = State::failed;
                } else {
                    _elementStart = i;
                    _state = State::inElement;
                    --i;  // the element's first byte is scanned as part of it
                }
                break;
            case State::inElement:
                if (_inString) {
                    if (_escaped) {
                        _escaped = false;
                    } else if (c == '\\') {
                        _escaped = true;
                    } else if (c == '"') {
                        _inString = false;
                    }
                } else if (c == '"') {
                    _inString = true;
                } else if (c == '{' || c == '[') {
                    ++_depth;
                } else if ((c == '}' || c == ']') && _depth > 0) {
                    --_depth;
                } else if (c == '}') {
                    _state = State::failed;
                } else if (_depth == 0 && (c == ',' || c == ']')) {
                    const bool taken = _sink(text.sliced(_elementStart, i - _elementStart));
                    _state = !taken ? State::failed : c == ',' ? State::element : State::closed;
                }
                break;
            case State::closed:
                if (!isJsonSpace(c)) _state = State::failed;
                break;
            case State::failed:
                break;
        }
    }
    // What lies before the element begun has been taken or skipped.
    const qsizetype done = _state == State::inElement ? _elementStart : _text.size();
    _text.remove(0, done);
    _elementStart -= done;
    _scanned = _text.size();
}

}  // namespace agent
