#pragma once

#include <QString>

#include "framework/core/json/json.h"

// The text readers of layout-document nodes, which draw nothing. Any thread.
namespace velmora::sdui {

// The trimmed text form of a value; empty for null.
QString trimmedText(const framework::Json& value);
// The trimmed text form of a map entry; empty when missing or null.
QString entryText(const framework::Json& map, const char* key);

}  // namespace velmora::sdui
