#pragma once

namespace devserver {

class DevServer;

// The server-side package registry ("harness"): packages, agent resources, policies, routing
// rules, namespaces, releases with their runtime manifests, client sync reports, suite imports,
// manifest simulations and the audit log. Writes need the administrator and are audited.
void registerHarnessEndpoints(DevServer& server);

// The administration console's demo data, for running the application by hand and for the
// console's tests: releases of many contexts and every status (a draft beside the seeded
// published release), policies, namespaces and routing rules giving every overview health, and
// one product-layer pair left empty. Seeds once per database.
void seedHarnessConsole(DevServer& server);

// The detail page's demo context (product 1, "velmora", language 9, desktop/full): two
// namespaces, policies of every type with item content (one mobile/lite tenant plug-in policy and
// 120 further plug-in policies), routing rules of every clause form, releases of every status
// (the latest published one with JSON-text manifest and a time in seconds), an agent resource and
// an agent policy. Seeds once per database.
void seedHarnessDetail(DevServer& server);

}  // namespace devserver
