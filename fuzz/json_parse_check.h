#pragma once

// The JSON reader the product used before (nlohmann's own parse), kept here only to check the
// product's reader against it: every text gives an equal value from both, or both refuse it.
#include <QByteArrayView>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "framework/core/json/json.h"
#include "fuzz_check.h"

namespace fuzzing {

// A value under more than kMaxNesting containers refuses the text, as the product's reader does.
inline std::optional<framework::Json> nlohmannParse(QByteArrayView utf8) {
    using framework::Json;
    bool tooDeep = false;
    Json j = Json::parse(
        utf8.begin(), utf8.end(),
        [&](int depth, Json::parse_event_t, Json&) {
            if (depth > framework::json::kMaxNesting) tooDeep = true;
            return !tooDeep;
        },
        /*allow_exceptions=*/false);
    if (tooDeep || j.is_discarded()) return std::nullopt;
    return j;
}

// Equal types (a signed and an unsigned integer of one value are equal, as Json's == says), equal
// scalars (a real's sign of zero included), keys in the same order; walks without recursing, as
// the values may nest deeper than a recursive compare could go.
inline bool sameJson(const framework::Json& a, const framework::Json& b) {
    using framework::Json;
    std::vector<std::pair<const Json*, const Json*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x->is_number_integer() && y->is_number_integer()) {
            if (*x != *y) return false;
            continue;
        }
        if (x->type() != y->type()) return false;
        if (x->is_number_float()) {
            const double dx = x->get<double>(), dy = y->get<double>();
            if (dx != dy || std::signbit(dx) != std::signbit(dy)) return false;
        } else if (x->is_object()) {
            if (x->size() != y->size()) return false;
            for (auto ix = x->begin(), iy = y->begin(); ix != x->end(); ++ix, ++iy) {
                if (ix.key() != iy.key()) return false;
                pending.emplace_back(&ix.value(), &iy.value());
            }
        } else if (x->is_array()) {
            if (x->size() != y->size()) return false;
            for (std::size_t i = 0; i < x->size(); ++i) pending.emplace_back(&(*x)[i], &(*y)[i]);
        } else if (*x != *y) {
            return false;
        }
    }
    return true;
}

inline void checkJsonParsers(QByteArrayView utf8) {
    const std::optional<framework::Json> before = nlohmannParse(utf8);
    const std::optional<framework::Json> after = framework::json::tryParse(utf8);
    check(before.has_value() == after.has_value(), "both parsers accept, or both refuse");
    if (before) check(sameJson(*before, *after), "both parsers give an equal value");
}

inline void checkJsonParsers(const uint8_t* data, std::size_t size) {
    checkJsonParsers(QByteArrayView(data, qsizetype(size)));
}

}  // namespace fuzzing
