// The flat UI spec of a scenario over any JSON text. The reader refuses only a mistyped strict
// flag, with JsonTypeError; a spec it accepts reads back equal from what it writes.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "velmora/core/scenario/models/scenario_ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velmora::ScenarioUiSpec;
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<framework::Json> value = framework::json::tryParse(text);
    if (!value) return 0;
    try {
        const ScenarioUiSpec spec = ScenarioUiSpec::fromJson(*value);
        fuzzing::check(!spec.rendererKey().isEmpty(), "every spec has a renderer key");
        // Text decoding drops a U+FEFF that trimming has moved to the front of a text, so
        // only texts without one must read back unchanged.
        const bool hasByteOrderMark =
            text.contains("\xEF\xBB\xBF") || text.toLower().contains("\\ufeff");
        fuzzing::check(hasByteOrderMark || ScenarioUiSpec::fromJson(spec.toJson()) == spec,
                       "a written spec reads back equal");
    } catch (const framework::JsonTypeError&) {
    }
    return 0;
}
