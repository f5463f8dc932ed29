#pragma once

#include "devserver/endpoints/session_endpoints.h"

namespace devserver {

// The demo account's personal-agent session "场景界面演示": one answer per kind of scenario UI
// the chat draws: a two-screen app document with a form, tabs, a component reference, buttons, a
// badge and an unknown type; a flat "json" spec; a timeline and a gallery domain panel; a
// document blocked by its layout validation; a document bound to the inquiry copilot module; and
// a screen with the inline recorder.
SeededUserSession scenarioUiShowcaseSession();

}  // namespace devserver
