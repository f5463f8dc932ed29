#pragma once

namespace devserver {

class DevServer;

// The plug-in hub below "/workbench/": 25 seeded toolboxes over the package groups, paged by
// "queryPluginMarketPage", and the agent definitions of one by "getPluginAgents/<id>". The
// archive plug-ins are served by the package host ("/pkg/<id>.zip"), which publishes their
// SHA-256: at the top, in one top folder, beside a second folder, without a digest and with an
// upper-case digest; two plug-ins install by their agents (one has none).
void registerPluginHubEndpoints(DevServer& server);

}  // namespace devserver
