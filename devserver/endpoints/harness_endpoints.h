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

}  // namespace devserver
