#pragma once

namespace client {

// A locator entry for the screens that will read work through it; it holds nothing yet.
class WorkRepository {};

}  // namespace client
