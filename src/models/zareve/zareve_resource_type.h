#pragma once

#include <QString>
#include <optional>

namespace models {

// The kinds of practice resource; the wire value of each is its name.
enum class ZareveResourceType {
    atomic,
    bundle,
    solution,
    drug,
    lab,
    exam,
    therapy,
    nursing,
    rule,
    evidence,
    unknown
};

QString zareveResourceTypeWireValue(ZareveResourceType type);
// The value whose name equals the text; unknown for any other text and for none.
ZareveResourceType zareveResourceTypeFromWireValue(const std::optional<QString>& value);

}  // namespace models
