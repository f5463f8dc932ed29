#include "models/nodes/range_item_data.h"

#include <QRandomGenerator>
#include <stdexcept>

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kRangeItemDataFields =
    json::fields<RangeItemData>("RangeItemData", json::required("start", &RangeItemData::start),
                                json::required("end", &RangeItemData::end));

constexpr quint64 kMaxRangeSpan = (quint64(1) << 32) - 1;

}  // namespace

qint64 RangeItemData::random() const {
    if (end < start) throw std::invalid_argument("range end is below its start");
    // Unsigned arithmetic: the span of any range with end >= start fits without overflow.
    const quint64 span = quint64(end) - quint64(start);
    if (span > kMaxRangeSpan) throw std::invalid_argument("range holds more than 2^32 values");
    QRandomGenerator* generator = QRandomGenerator::global();
    const quint64 n = span == kMaxRangeSpan ? quint64(generator->generate())
                                            : quint64(generator->bounded(quint32(span + 1)));
    return qint64(quint64(start) + n);
}

RangeItemData RangeItemData::fromJson(const framework::Json& j) {
    return kRangeItemDataFields.decode(j);
}

framework::Json RangeItemData::toJson() const { return kRangeItemDataFields.encode(*this); }

}  // namespace models
