#include "models/harness/harness_multi_lang_manifest_response.h"

#include "models/harness/harness_values.h"

namespace models {

HarnessMultiLangManifestResponse HarnessMultiLangManifestResponse::fromJson(
    const framework::Json& j) {
    const framework::Json& map = harness_read::objectOrEmpty(j);
    auto it = map.find("manifests");
    if (it == map.end()) return {};
    return {harness_read::recordList<HarnessManifest>(*it)};
}

}  // namespace models
