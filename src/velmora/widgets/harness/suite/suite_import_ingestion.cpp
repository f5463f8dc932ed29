#include "velmora/widgets/harness/suite/suite_import_ingestion.h"

#include "models/resource/resource_type.h"
#include "models/resource/resource_urn.h"
#include "models/resource/sem_ver.h"
#include "velmora/core/registry/kb_resource.h"
#include "velmora/core/registry/resource_kinds.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/registry/skill_resource.h"

namespace velmora::suite_import {

namespace {

using framework::Json;
using models::ResourceType;
using models::ResourceUrn;

// The entry's own URN when it reads; else the one its kind, namespace, id and version make.
ResourceUrn entryUrn(const std::optional<QString>& urn, ResourceType type, const QString& ns,
                     const QString& id, const QString& version) {
    const QString text = urn ? *urn
                             : QStringLiteral("urn:drisk:") + models::resourceTypeName(type) +
                                   u':' + ns + u':' + id + u'@' + version;
    if (std::optional<ResourceUrn> read = ResourceUrn::tryParse(text)) return *read;
    return ResourceUrn(type, ns, id, models::SemVer::tryParse(version).value_or(models::SemVer{}));
}

KbContentType kbContentTypeOf(const QString& text) {
    if (text == u"memory") return KbContentType::memory;
    if (text == u"guide") return KbContentType::guide;
    if (text == u"index" || text == u"searchIndex") return KbContentType::searchIndex;
    return KbContentType::document;
}

// The agent's extension with its "exposes" list in place of the extension's, when it has one;
// none when nothing is left.
std::optional<Json> agentExtension(const models::HarnessSuiteAgentEntry& entry) {
    Json extension =
        entry.extension && entry.extension->is_object() ? *entry.extension : Json::object();
    if (!entry.exposes.isEmpty()) {
        Json exposes = Json::array();
        for (const QString& urn : entry.exposes) exposes.push_back(urn);
        extension["exposes"] = exposes;
    }
    if (extension.empty()) return std::nullopt;
    return extension;
}

}  // namespace

QList<std::shared_ptr<models::Resource>> suiteManifestResources(
    const models::HarnessSuiteManifest& manifest) {
    const QString ns = manifest.suite.groupId.value_or(QStringLiteral("system"));
    const models::ResourceOrigin origin{models::ResourceOriginKind::harness, manifest.suite.id};
    QList<std::shared_ptr<models::Resource>> resources;
    for (const models::HarnessSuitePluginEntry& entry : manifest.plugins) {
        models::ResourceMetadata metadata;
        metadata.displayName = entry.pluginName;
        metadata.description = entry.description;
        metadata.icon = entry.pluginIcon;
        resources.append(std::make_shared<PluginResource>(
            entryUrn(entry.urn, ResourceType::plugin, ns, entry.pluginId, entry.version), origin,
            models::ResourceManifest::fromJson(entry.extension), metadata, entry.status == 1));
    }
    for (const models::HarnessSuiteSkillEntry& entry : manifest.skills) {
        models::ResourceMetadata metadata;
        metadata.displayName = entry.skillName;
        metadata.description = entry.description;
        metadata.icon = entry.skillIcon;
        resources.append(std::make_shared<SkillResource>(
            entryUrn(entry.urn, ResourceType::skill, ns, entry.skillId, entry.version), origin,
            models::ResourceManifest::fromJson(entry.extension), metadata, entry.status == 1));
    }
    for (const models::HarnessSuiteKbEntry& entry : manifest.kbs) {
        models::ResourceMetadata metadata;
        metadata.displayName = entry.displayName;
        metadata.description = entry.description;
        resources.append(std::make_shared<KbResource>(
            entryUrn(entry.urn, ResourceType::kb, ns, entry.kbId, entry.version), origin,
            models::ResourceManifest::fromJson(entry.extension), metadata,
            QStringLiteral("harness::") + ns + QStringLiteral("::") + entry.kbId, std::nullopt,
            kbContentTypeOf(entry.contentType), entry.status == 1));
    }
    for (const models::HarnessSuiteAgentEntry& entry : manifest.agents) {
        models::ResourceMetadata metadata;
        metadata.displayName = entry.agentName;
        metadata.icon = entry.agentIcon;
        metadata.category = entry.category;
        resources.append(std::make_shared<AgentResource>(
            entryUrn(entry.urn, ResourceType::agent, ns, entry.agentId, entry.version), origin,
            models::ResourceManifest::fromJson(agentExtension(entry)), metadata, true));
    }
    return resources;
}

void ingestManifestToResourceGraph(const models::HarnessSuiteManifest& manifest,
                                   ResourceRegistry* registry) {
    if (!registry) return;
    registry->registerAll(suiteManifestResources(manifest));
}

}  // namespace velmora::suite_import
