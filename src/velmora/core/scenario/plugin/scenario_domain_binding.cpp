#include "velmora/core/scenario/plugin/scenario_domain_binding.h"

#include "velmora/core/scenario/plugin/scenario_plugin_manifest.h"

namespace velmora {

bool ScenarioDomainBinding::supports(const QString& profileType) const {
    return profileTypes.contains(profileType.trimmed());
}

ScenarioDomainBindingCatalog::ScenarioDomainBindingCatalog()
    : _bindings{
          {QStringLiteral("clinical"), {QStringLiteral("patient")}},
          {QStringLiteral("counseling"), {QStringLiteral("client")}},
          {QStringLiteral("business"),
           {QStringLiteral("company"), QStringLiteral("employee"), QStringLiteral("collection")}},
          {QStringLiteral("creative-studio"),
           {QStringLiteral("account"), QStringLiteral("patient"), QStringLiteral("subject")}},
          {QStringLiteral("zareve-bench"), {QStringLiteral("account")}},
          {QStringLiteral("research"), {QStringLiteral("project")}},
          {QStringLiteral("family"), {QStringLiteral("family_member")}},
      } {}

bool ScenarioDomainBindingCatalog::supports(const ScenarioPluginManifest& manifest) const {
    for (const ScenarioDomainBinding& binding : _bindings) {
        if (binding.domain == manifest.domain && binding.supports(manifest.profileType)) {
            return true;
        }
    }
    return false;
}

}  // namespace velmora
