#pragma once

namespace client {

// Applies the environment chosen by Config::isInternal / isInternalDemo: stores both flags
// (not awaited), sets Config's hosts, login options, app identity and tenant list
// (Config::applyEnvironment), points the HTTP client at the new base URL when it is
// registered, refreshes the editions and clears the path cache of the application-data folders
// (velmora::UnifiedPathService), which are the environment's own. Start-up runs it, with
// Config::appId set, before the tenant configuration is requested, so that request goes to the
// chosen environment; the "refreshNetwork" event runs it again after the login screen switched
// environments.
void refreshNetwork();

// Offers the editions "RES", "SCA" and "QIZ" on the registered LanguageStore and keeps the
// current one when it is among them, else switches to "RES".
void refreshLanguages();

}  // namespace client
