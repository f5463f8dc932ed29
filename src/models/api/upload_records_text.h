#pragma once

#include <QByteArray>
#include <utility>

namespace models {

// The UTF-8 JSON array text of upload records, written one record at a time from its fields
// (appendJson): the bytes json::dump gives of the records' toJson list, so a caller need not hold
// the records. Any thread; one writer per thread.
class UploadRecordsText {
public:
    template <class Record>
    void append(const Record& record) {
        _text.append(_count == 0 ? '[' : ',');
        record.appendJson(_text);
        ++_count;
    }

    qsizetype count() const { return _count; }

    // The array so far ("[]" without records); the writer starts over empty.
    QByteArray take() {
        if (_count == 0) _text.append('[');
        _text.append(']');
        _count = 0;
        return std::exchange(_text, QByteArray());
    }

private:
    QByteArray _text;
    qsizetype _count = 0;
};

}  // namespace models
