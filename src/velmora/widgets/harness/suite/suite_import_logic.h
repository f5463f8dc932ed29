#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/harness/harness_suite_manifest.h"

// The import form of a suite manifest: what the import sends to the server, written from the
// parsed (normalised) records in a fixed key order.
namespace velmora::suite_import {

// The "$schema" address: the deployment setting harness_suite_schema_host (development default
// https://127.0.0.1) and the fixed path.
QString suiteSchemaUrl();

framework::Json buildSuiteJson(const models::HarnessSuiteInfo& suite);
// `groupId` is the suite's "group_id"; written as null when the suite has none.
framework::Json buildPluginJson(const models::HarnessSuitePluginEntry& entry,
                                const std::optional<QString>& groupId);
framework::Json buildSkillJson(const models::HarnessSuiteSkillEntry& entry,
                               const std::optional<QString>& groupId);
framework::Json buildScenarioJson(const models::HarnessSuiteScenarioEntry& entry,
                                  const std::optional<QString>& groupId);
framework::Json buildKbJson(const models::HarnessSuiteKbEntry& entry);
framework::Json buildAgentJson(const models::HarnessSuiteAgentEntry& entry);

// The whole form of the entries `included` holds; its policies are saved one by one instead, so
// "globalPolicies" and "agentPolicies" are always empty.
framework::Json buildSuiteImportForm(const models::HarnessSuiteManifest& included);

}  // namespace velmora::suite_import
