#pragma once

#include <QList>
#include <memory>

#include "models/harness/harness_suite_manifest.h"
#include "models/resource/resource.h"

// The suite's resources as nodes of the local resource graph, known at once after an import
// instead of at the next package sync. Only descriptions: nothing is downloaded or installed.
namespace velmora {

class ResourceRegistry;

namespace suite_import {

// Every plug-in, skill, knowledge-base and agent entry of the manifest, in that order, whatever
// was imported, under the suite's namespace ("group_id", else "system"); scenarios and policies
// have no node. Throws what a resource manifest or URN that cannot be read throws
// (framework::JsonTypeError, framework::FormatError).
QList<std::shared_ptr<models::Resource>> suiteManifestResources(
    const models::HarnessSuiteManifest& manifest);

// Registers suiteManifestResources in one registerAll; does nothing without a registry. Throws
// as suiteManifestResources does, before anything is registered. UI thread.
void ingestManifestToResourceGraph(const models::HarnessSuiteManifest& manifest,
                                   ResourceRegistry* registry);

}  // namespace suite_import
}  // namespace velmora
