// The tolerant readers of the harness, Murn and practice resource records. The first byte picks
// a record, the rest is the JSON text. A tolerant reader never throws; the readers with required
// parts refuse only with their own error; a record that can be written reads back equal, and so
// does a suite written as its import form.
#include <QByteArray>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

#include "framework/core/json/format_error.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "models/harness/harness_client_sync_log.h"
#include "models/harness/harness_import_result.h"
#include "models/harness/harness_manifest.h"
#include "models/harness/harness_manifest_simulation.h"
#include "models/harness/harness_metrics.h"
#include "models/harness/harness_multi_lang_manifest_response.h"
#include "models/harness/harness_package_records.h"
#include "models/harness/harness_paged_response.h"
#include "models/harness/harness_policy_records.h"
#include "models/harness/harness_release_records.h"
#include "models/harness/harness_suite_manifest.h"
#include "models/murn/murn_activity.h"
#include "models/murn/murn_config.h"
#include "models/murn/murn_server_forms.h"
#include "models/murn/murn_server_records.h"
#include "models/resource/resource_manifest.h"
#include "models/zareve/zareve_resource.h"
#include "velmora/widgets/harness/suite/suite_import_logic.h"

namespace {

using framework::Json;
namespace json = framework::json;

template <class T>
concept Writable = requires(const T& record) {
    { record.toJson() } -> std::same_as<Json>;
};

// A tolerant reader: never throws, and what it writes reads back equal.
template <class T>
void tolerant(const Json& value) {
    const T record = T::fromJson(value);
    if constexpr (Writable<T>) {
        const Json written = record.toJson();
        fuzzing::check(T::fromJson(written) == record, "a written record reads back equal");
        fuzzing::check(T::fromJson(json::parse(json::dumpUtf8(written))) == record,
                       "a record's text reads back equal");
    }
}

void page(const Json& value) {
    models::HarnessPagedResponse<models::HarnessManifestRelease>::fromJson(
        value, &models::HarnessManifestRelease::fromJson);
}

// The suite's import form, written from what was read, reads back as the same entries; an
// agent's status and the policies are not written.
void suite(const Json& value) {
    std::optional<models::HarnessSuiteManifest> read;
    try {
        read = models::HarnessSuiteManifest::fromJson(value);
    } catch (const framework::JsonTypeError&) {
        return;
    }
    const Json form = velmora::suite_import::buildSuiteImportForm(*read);
    const auto reread = models::HarnessSuiteManifest::fromJson(json::parse(json::dumpUtf8(form)));
    fuzzing::check(reread.suite == read->suite, "the written header reads back equal");
    fuzzing::check(reread.plugins == read->plugins && reread.skills == read->skills &&
                       reread.scenarios == read->scenarios && reread.kbs == read->kbs,
                   "written packages read back equal");
    fuzzing::check(reread.agents.size() == read->agents.size(), "every agent is written");
    for (qsizetype i = 0; i < reread.agents.size(); ++i) {
        auto agent = read->agents[i];
        agent.status = reread.agents[i].status;
        fuzzing::check(reread.agents[i] == agent, "a written agent reads back equal");
    }
    fuzzing::check(reread.globalPolicies.isEmpty() && reread.agentPolicies.isEmpty(),
                   "no policy is written");
}

void resourceManifest(const Json& value) {
    try {
        const auto manifest = models::ResourceManifest::fromJson(value);
        fuzzing::check(models::ResourceManifest::fromJson(manifest.toJson()) == manifest,
                       "a written resource manifest reads back equal");
    } catch (const framework::JsonTypeError&) {
    }
}

void zareve(const Json& value) {
    try {
        const auto resource = models::ZareveResource::fromJson(value);
        fuzzing::check(models::ZareveResource::fromJson(resource.toJson()) == resource,
                       "a written practice resource reads back equal");
    } catch (const framework::FormatError&) {
    }
}

void activityRow(const Json& value) {
    try {
        models::MurnActivity::fromDbRow(value);
    } catch (const framework::JsonTypeError&) {
    }
}

void murnServerForms(const Json& value) {
    const auto profile = models::murnProfileFromServer(value);
    models::murnProfileFromServer(models::murnProfileToServer(profile));
    const auto activity = models::murnActivityFromServer(value);
    models::murnActivityFromServer(models::murnActivityToServer(activity));
    models::MurnDreamSyncPullResult::fromJson(value);
    models::MurnDreamSyncPushResult::fromJson(value);
    models::MurnConfigEntity::fromJson(value);
    models::MurnMemoryEntity::fromJson(value);
}

void configMap(const Json& value) {
    try {
        const auto config = models::MurnConfig::fromMap(1, value);
        fuzzing::check(models::MurnConfig::fromMap(1, config.toMap()) == config,
                       "a configuration map reads back equal");
    } catch (const framework::JsonTypeError&) {
    }
}

using Decoder = void (*)(const Json&);
constexpr Decoder kDecoders[] = {
    tolerant<models::HarnessManifest>,
    tolerant<models::HarnessClientSyncLog>,
    tolerant<models::HarnessPolicy>,
    tolerant<models::HarnessAgentPolicyRecord>,
    tolerant<models::HarnessRoutingRule>,
    tolerant<models::HarnessSkillPackage>,
    tolerant<models::HarnessPluginPackage>,
    tolerant<models::HarnessScenarioPackage>,
    tolerant<models::HarnessKbPackage>,
    tolerant<models::HarnessAgentResource>,
    tolerant<models::HarnessNamespace>,
    tolerant<models::HarnessManifestRelease>,
    tolerant<models::HarnessAuditLog>,
    tolerant<models::HarnessOperationLog>,
    tolerant<models::HarnessMetricsResponse>,
    tolerant<models::HarnessManifestImportResult>,
    tolerant<models::HarnessManifestPreviewResponse>,
    tolerant<models::HarnessManifestDeltaResponse>,
    tolerant<models::HarnessMultiLangManifestResponse>,
    tolerant<models::MurnDreamSyncRunEntity>,
    page,
    suite,
    resourceManifest,
    zareve,
    activityRow,
    murnServerForms,
    configMap,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    if (size == 0) return 0;
    const QByteArray text =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::optional<Json> value = json::tryParse(text);
    if (!value) return 0;
    kDecoders[data[0] % std::size(kDecoders)](*value);
    return 0;
}
