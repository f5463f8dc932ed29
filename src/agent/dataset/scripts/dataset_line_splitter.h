#pragma once

#include <QString>
#include <QStringView>
#include <functional>

namespace agent {

// Splits decoded text that arrives in pieces into lines: a line feed, a carriage return plus
// line feed or a lone carriage return ends a line, also when the pair is cut between two
// pieces. A final terminator does not start an empty line. Any thread; one splitter per stream.
class DatasetLineSplitter {
public:
    using LineSink = std::function<void(const QString& line)>;

    explicit DatasetLineSplitter(LineSink sink) : _sink(std::move(sink)) {}

    void feed(QStringView text);
    // Hands over the last line when it has no terminator.
    void finish();
    // The length of the line begun and not yet ended.
    qsizetype pendingChars() const { return _pending.size(); }

private:
    LineSink _sink;
    QString _pending;
    bool _afterCr = false;
};

}  // namespace agent
