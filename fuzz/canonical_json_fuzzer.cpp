// The compact JSON encoder behind content hashes and the practice database's canonical form.
// Whatever JSON text comes in, the compact text in insertion order reads back to an equal value,
// the canonical (sorted) text reads back to a value whose compact text is that canonical text,
// and encoding is stable.
#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "velmora/core/utils/compact_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using framework::Json;
    using velmora::JsonKeyOrder;
    const std::optional<Json> value = framework::json::tryParse(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!value) return 0;
    QByteArray compact;
    QByteArray canonical;
    try {
        compact = velmora::compactJson(*value, JsonKeyOrder::Insertion);
        canonical = velmora::compactJson(*value, JsonKeyOrder::SortedUtf16);
    } catch (const framework::JsonFormatError&) {
        return 0;  // nested deeper than the encoder goes
    }
    const std::optional<Json> fromCompact = framework::json::tryParse(compact);
    fuzzing::check(fromCompact.has_value(), "the compact text is JSON");
    fuzzing::check(*fromCompact == *value, "the compact text reads back to an equal value");
    fuzzing::check(velmora::compactJson(*fromCompact) == compact, "the compact text is stable");

    const std::optional<Json> fromCanonical = framework::json::tryParse(canonical);
    fuzzing::check(fromCanonical.has_value(), "the canonical text is JSON");
    fuzzing::check(velmora::compactJson(*fromCanonical, JsonKeyOrder::Insertion) == canonical,
                   "the canonical text reads back with its keys in canonical order");
    fuzzing::check(velmora::compactJson(*fromCanonical, JsonKeyOrder::SortedUtf16) == canonical,
                   "the canonical text is stable");
    fuzzing::check(canonical.size() == compact.size(), "sorting keys changes no byte count");
    return 0;
}
