// A scenario's plug-in manifest over any JSON text: the first byte picks the bare map reader or
// the scenario's "scenarioPlugin" entry, the rest is the text. The readers refuse only with
// ScenarioPluginManifestException; a manifest they accept holds trimmed, non-empty texts and
// reads back equal from what it writes.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "velmora/core/scenario/plugin/scenario_plugin_manifest.h"
#include "velmora/core/scenario/velmic_scenario.h"

namespace {

bool isTrimmedText(const QString& text) { return !text.isEmpty() && text.trimmed() == text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velmora::ScenarioPluginManifest;
    if (size == 0) return 0;
    const QByteArray text(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const std::optional<framework::Json> value = framework::json::tryParse(text);
    if (!value) return 0;
    const bool fromScenario = data[0] % 2 == 1;
    try {
        velmora::VelmicScenario scenario;
        scenario.id = QStringLiteral("fuzz");
        scenario.version = QStringLiteral("1.0.0");
        scenario.metadata = framework::Json{{"scenarioPlugin", *value}};
        const ScenarioPluginManifest manifest = fromScenario
                                                    ? ScenarioPluginManifest::fromScenario(scenario)
                                                    : ScenarioPluginManifest::fromJson(*value);
        fuzzing::check(!fromScenario || (manifest.scenarioId == scenario.id &&
                                         manifest.version == scenario.version),
                       "a scenario's manifest carries its identity");
        for (const QString& field : {manifest.scenarioId, manifest.version, manifest.domain,
                                     manifest.profileType, manifest.hostScope}) {
            fuzzing::check(isTrimmedText(field), "the manifest's texts are trimmed and not empty");
        }
        manifest.providers.forEach([](const QString& kind, const QString& id) {
            fuzzing::check(isTrimmedText(kind) && isTrimmedText(id),
                           "provider entries are trimmed and not empty");
        });
        fuzzing::check(ScenarioPluginManifest::fromJson(manifest.toJson()) == manifest,
                       "a written manifest reads back equal");
    } catch (const velmora::ScenarioPluginManifestException&) {
    }
    return 0;
}
