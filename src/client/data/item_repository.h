#pragma once

namespace client {

// A locator entry for the screens that will read items through it; it holds nothing yet.
class ItemRepository {};

}  // namespace client
