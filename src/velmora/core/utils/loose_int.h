#pragma once

#include <QtGlobal>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// A model-given integer read leniently: null gives none, an integer itself, another number
// truncated toward zero, any other value's text parsed as a decimal integer (none when it does
// not parse or does not fit).
std::optional<qint64> parseLooseInt(const framework::Json& value);

}  // namespace velmora
