#pragma once

#include <QString>
#include <QStringList>

#include "models/harness/harness_suite_manifest.h"

// What a suite manifest must hold before the import contacts the registry. Pure, any thread.
namespace velmora::suite_import {

// An address that parses, has a host part after "//" and the scheme http or https.
bool isHttpAddress(const QString& text);

// An http or https address that the package downloader would refuse: plain http to a host
// other than loopback and those it is told to allow.
bool needsHttps(const QString& text);

// One message per broken rule of each enabled (status 1) entry: plug-ins, skills and scenarios
// when their kinds are imported, knowledge bases always; in that order, each entry's URL, digest
// and size rules in that order. Empty when every entry passes.
QStringList validateSuiteArtifactMetadata(const models::HarnessSuiteManifest& manifest,
                                          bool importPlugins, bool importScenarios,
                                          bool importSkills);

}  // namespace velmora::suite_import
