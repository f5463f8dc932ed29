#pragma once

#include <QDateTime>
#include <optional>

#include "framework/core/json/json.h"

namespace quintarel {

// Milliseconds since the epoch from any number in range (reals truncated); none for anything
// else, a number too far from the epoch included.
std::optional<QDateTime> dreamTimeFromMs(const framework::Json& value);
// The time in milliseconds since the epoch, null for none.
framework::Json dreamTimeToMs(const std::optional<QDateTime>& time);

// The field-table writer of the dream records: times as milliseconds, nested records and lists
// of them through their own toJson.
struct DreamJsonWriter {
    framework::Json operator()(const QDateTime& time) const;
    framework::Json operator()(const std::optional<QDateTime>& time) const;
    template <class T>
    framework::Json operator()(const QList<T>& list) const {
        framework::Json out = framework::Json::array();
        for (const T& e : list) out.push_back((*this)(e));
        return out;
    }
    template <class T>
    requires requires(const T& t) { t.toJson(); }
    framework::Json operator()(const T& value) const { return value.toJson(); }
};

// The reader that the field table asks of every key; the dream's output records are only written.
struct DreamWriteOnly {
    template <class T>
    T operator()(const framework::Json&) const = delete;
};

}  // namespace quintarel
