// Scenario UI documents over any JSON text: decoding with its bounds and validation, the
// component index and collectors, the runtime document and the flat preview. Decoding refuses
// only an oversized tree (JsonFormatError); the preview only a mistyped strict flag
// (JsonTypeError); nothing changes the decoded input.
#include <QByteArray>
#include <QSet>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "velmora/core/scenario/layout/scenario_layout_template_registry.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"

namespace {

using framework::Json;
using velmora::ScenarioUiDocument;

void checkDocument(const ScenarioUiDocument& document) {
    fuzzing::check(document.validation() == ScenarioUiDocument::validateLayoutJson(document.json()),
                   "validation is a function of the map");
    if (document.mode() == velmora::ScenarioUiDocumentMode::legacy) {
        fuzzing::check(
            document.validation().errors.isEmpty() && document.validation().warnings.isEmpty(),
            "a legacy document has no findings");
    }
    for (auto it = document.componentIndex().begin(); it != document.componentIndex().end(); ++it) {
        fuzzing::check(!it.key().trimmed().isEmpty() && it.value()->is_object(),
                       "indexed components are maps under a non-blank id");
    }
    QSet<QByteArray> seen;
    for (const Json& action : document.collectActions()) {
        const QByteArray text = framework::json::dumpUtf8(action);
        fuzzing::check(!seen.contains(text), "collected actions are distinct");
        seen.insert(text);
    }
    document.collectFields();
    document.typedModuleBinding();
    try {
        document.previewSpec();
    } catch (const framework::JsonTypeError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Json> value = framework::json::tryParse(text);
    if (!value) return 0;
    std::optional<ScenarioUiDocument> document;
    try {
        document = ScenarioUiDocument::fromJson(*value);
    } catch (const framework::JsonFormatError&) {
        return 0;
    }
    fuzzing::check(!value->is_object() || document->json() == *value,
                   "the document keeps the map it read");
    checkDocument(*document);

    const auto runtime = document->runtimeDocument();
    fuzzing::check(runtime == document->runtimeDocument(), "the runtime document is shared");
    checkDocument(*runtime);
    fuzzing::check(velmora::ScenarioLayoutTemplateRegistry::compileRuntimeDocument(
                       runtime->json()) == runtime->json(),
                   "a runtime document compiles to itself");
    return 0;
}
