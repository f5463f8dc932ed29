#include "models/harness/harness_manifest_simulation.h"

#include "framework/core/json/json_fields.h"
#include "models/harness/harness_registry_values.h"
#include "models/harness/harness_values.h"

namespace models {

namespace {

using framework::Json;
using framework::json::readWith;
namespace r = harness_read;

using PreviewItem = HarnessManifestPreviewPackageItem;
constexpr auto kPreviewItemFields = framework::json::fields<PreviewItem>(
    "HarnessManifestPreviewPackageItem", readWith("type", &PreviewItem::type, &r::text),
    readWith("id", &PreviewItem::id, &r::text),
    readWith("version", &PreviewItem::version, &r::textOrNone),
    readWith("enabled", &PreviewItem::enabled, r::boolTrue),
    readWith("requiredCapabilities", &PreviewItem::requiredCapabilities, &r::textList),
    readWith("allowedPlatforms", &PreviewItem::allowedPlatforms, &r::textList),
    readWith("action", &PreviewItem::action, &r::text),
    readWith("skipReason", &PreviewItem::skipReason, &r::textOrNone));

using DeltaItem = HarnessManifestDeltaPackageItem;
constexpr auto kDeltaItemFields = framework::json::fields<DeltaItem>(
    "HarnessManifestDeltaPackageItem", readWith("type", &DeltaItem::type, &r::text),
    readWith("id", &DeltaItem::id, &r::text), readWith("action", &DeltaItem::action, &r::text),
    readWith("version", &DeltaItem::version, &r::textOrNone),
    readWith("baselineVersion", &DeltaItem::baselineVersion, &r::textOrNone),
    readWith("skipReason", &DeltaItem::skipReason, &r::textOrNone),
    readWith("enabled", &DeltaItem::enabled, r::boolTrue),
    readWith("requiredCapabilities", &DeltaItem::requiredCapabilities, &r::textList),
    readWith("allowedPlatforms", &DeltaItem::allowedPlatforms, &r::textList));

template <class Platform>
QList<std::pair<QString, Platform>> simulatedPlatforms(const Json& reply) {
    QList<std::pair<QString, Platform>> out;
    if (!reply.is_object()) return out;
    auto platforms = reply.find("platforms");
    if (platforms == reply.end() || !platforms->is_object()) return out;
    for (auto it = platforms->begin(); it != platforms->end(); ++it) {
        out.append({framework::json::utf8Text(it.key()),
                    Platform::fromJson(registry_read::asMap(it.value()))});
    }
    return out;
}

template <class Item>
QList<Item> simulatedPackages(const Json& platform) {
    auto it = platform.find("packages");
    return it == platform.end() ? QList<Item>{} : r::recordList<Item>(*it);
}

}  // namespace

PreviewItem PreviewItem::fromJson(const Json& j) {
    return kPreviewItemFields.decode(r::objectOrEmpty(j));
}
DeltaItem DeltaItem::fromJson(const Json& j) {
    return kDeltaItemFields.decode(r::objectOrEmpty(j));
}

HarnessManifestPreviewPlatformResult HarnessManifestPreviewPlatformResult::fromJson(const Json& j) {
    return {simulatedPackages<PreviewItem>(r::objectOrEmpty(j))};
}
HarnessManifestDeltaPlatformResult HarnessManifestDeltaPlatformResult::fromJson(const Json& j) {
    return {simulatedPackages<DeltaItem>(r::objectOrEmpty(j))};
}

HarnessManifestPreviewResponse HarnessManifestPreviewResponse::fromJson(const Json& j) {
    return {simulatedPlatforms<HarnessManifestPreviewPlatformResult>(j)};
}
HarnessManifestDeltaResponse HarnessManifestDeltaResponse::fromJson(const Json& j) {
    return {simulatedPlatforms<HarnessManifestDeltaPlatformResult>(j)};
}

}  // namespace models
