#include "client/data/models/biosignal_sensors_raw_data.h"

#include <algorithm>

namespace client {

BiosignalSensorsRawData::BiosignalSensorsRawData(int capacity, QObject* parent)
    : QObject(parent), _capacity(std::max(1, capacity)) {}

void BiosignalSensorsRawData::append(const QList<Row>& rows) {
    if (rows.isEmpty()) return;
    for (const Row& row : rows) {
        _rows.push_back(row);
        _chart.push_back(row);
    }
    while (_rows.size() > size_t(_capacity)) _rows.pop_front();
    while (_chart.size() > size_t(_capacity)) _chart.pop_front();
    _count += rows.size();
    Q_EMIT changed();
}

void BiosignalSensorsRawData::clearRawData() {
    _rows.clear();
    _chart.clear();
    _count = 0;
    Q_EMIT changed();
}

void BiosignalSensorsRawData::copyRowsFrom(const BiosignalSensorsRawData& other) {
    _rows = other._rows;
    _chart.clear();
    _count = other._count;
}

}  // namespace client
