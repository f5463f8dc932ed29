#pragma once

#include <QList>
#include <QString>
#include <string_view>

#include "framework/core/json/json.h"
#include "framework/core/json/json_fields.h"

namespace models {

// A line of questioning or of examination ("direction", required) with the concrete questions or
// examinations advised ("advices", empty when absent or null).
template <class Advice>
struct DirectionAdvices {
    QString direction;
    QList<QString> advices;

    static Advice fromJson(const framework::Json& j) {
        Advice advice;
        fields().decodeInto(j, advice);
        return advice;
    }
    framework::Json toJson() const { return fields().encode(static_cast<const Advice&>(*this)); }
    bool operator==(const DirectionAdvices&) const = default;

private:
    static constexpr auto fields() {
        namespace json = framework::json;
        return json::fields<Advice>(Advice::kRecordName,
                                    json::required("direction", &DirectionAdvices::direction),
                                    json::field("advices", &DirectionAdvices::advices));
    }
};

}  // namespace models
