#pragma once

#include <QList>
#include <QObject>
#include <deque>

namespace client {

// The newest samples of one biosignal device: `rowData` keeps the last `capacity` rows (one
// integer per channel), `chartData` the same rows for the live charts; `rowDataCount` counts
// every row since the last clear. The whole recording is on disk (the session writer), so this
// store stays the same size however long an acquisition runs. UI thread.
class BiosignalSensorsRawData : public QObject {
    Q_OBJECT

public:
    using Row = QList<qint64>;
    static constexpr int kCapacity = 4000;

    explicit BiosignalSensorsRawData(int capacity = kCapacity, QObject* parent = nullptr);

    int capacity() const { return _capacity; }
    qint64 rowDataCount() const { return _count; }
    // The kept rows, oldest first; the first has the key rowDataCount() - rowData().size().
    const std::deque<Row>& rowData() const { return _rows; }
    const std::deque<Row>& chartData() const { return _chart; }

    // Appends the rows to both stores, dropping the oldest beyond the capacity; one changed()
    // for a non-empty list.
    void append(const QList<Row>& rows);
    // Empties both stores and the count, then changed() once.
    void clearRawData();
    // The rows and count of `other`, the chart store left empty (a device record's copy).
    void copyRowsFrom(const BiosignalSensorsRawData& other);

Q_SIGNALS:
    void changed();

private:
    int _capacity;
    qint64 _count = 0;
    std::deque<Row> _rows;
    std::deque<Row> _chart;
};

}  // namespace client
