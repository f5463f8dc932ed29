#include "models/harness/harness_import_result.h"

#include "framework/core/json/json_fields.h"
#include "models/harness/harness_registry_values.h"
#include "models/harness/harness_values.h"

namespace models {

namespace {

using framework::Json;
using framework::json::readWith;
namespace r = harness_read;

constexpr auto importCount = [](const Json& v) { return r::intOrNone(v).value_or(0); };
constexpr auto importSummary = [](const Json& v) {
    return HarnessImportSummary::fromJson(registry_read::asMap(v));
};

using ImportSummary = HarnessImportSummary;
constexpr auto kImportSummaryFields = framework::json::fields<ImportSummary>(
    "HarnessImportSummary", readWith("inserted", &ImportSummary::inserted, importCount),
    readWith("updated", &ImportSummary::updated, importCount),
    readWith("skipped", &ImportSummary::skipped, importCount),
    readWith("errors", &ImportSummary::errors, &r::textList));

using ImportResult = HarnessManifestImportResult;
constexpr auto kImportResultFields = framework::json::fields<ImportResult>(
    "HarnessManifestImportResult", readWith("skills", &ImportResult::skills, importSummary),
    readWith("plugins", &ImportResult::plugins, importSummary),
    readWith("scenarios", &ImportResult::scenarios, importSummary),
    readWith("agents", &ImportResult::agents, importSummary),
    readWith("kbs", &ImportResult::kbs, importSummary));

}  // namespace

HarnessImportSummary HarnessImportSummary::fromJson(const Json& j) {
    return kImportSummaryFields.decode(r::objectOrEmpty(j));
}

HarnessManifestImportResult HarnessManifestImportResult::fromJson(const Json& j) {
    return kImportResultFields.decode(r::objectOrEmpty(j));
}

}  // namespace models
