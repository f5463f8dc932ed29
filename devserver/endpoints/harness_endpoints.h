#pragma once

namespace devserver {

class DevServer;

// The server-side package registry ("harness"): packages, agent resources, policies, routing
// rules, namespaces, releases with their runtime manifests, client sync reports, suite imports,
// manifest simulations and the audit log. Writes need the administrator and are audited.
void registerHarnessEndpoints(DevServer& server);

}  // namespace devserver
