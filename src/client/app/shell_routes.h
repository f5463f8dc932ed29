#pragma once

#include "client/app/router.h"

namespace client {

// The app shell's part of the route table:
// - the sidebar shell (TabScreen) as the shell route's builder;
// - inside it "/nearby" (sidebar shown); the features add their own pages;
// - a guard in front of every other guard of the table: outside the root navigator's pages
//   ("/", "/login…", "/appSelection", "/harness…", "/error") a location needs a signed-in
//   account, else it opens "/login"; while user mode is on only its pages open (see
//   UserModeGate), anything else opens "/subject/home".
// Screens take their stores and API clients from the service locator when they are built.
void registerShellRoutes(RouteTable& table);

// Whether `path` is one of the root navigator's own pages, which need no session.
bool isRootNavigatorLocation(const QString& path);

// Whether an account is signed in.
bool hasSession();

// Where "home" is now: the signed-in account's home page, else "/login".
QString currentHomeLocation();

}  // namespace client
