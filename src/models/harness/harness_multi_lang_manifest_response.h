#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/harness/harness_manifest.h"

namespace models {

// The runtime manifests of several languages, each carrying its own "languageType".
struct HarnessMultiLangManifestResponse {
    QList<HarnessManifest> manifests;

    static HarnessMultiLangManifestResponse fromJson(const framework::Json& j);
    bool operator==(const HarnessMultiLangManifestResponse&) const = default;
};

}  // namespace models
