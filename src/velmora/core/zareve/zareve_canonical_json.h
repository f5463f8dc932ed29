#pragma once

#include <QByteArray>

#include "framework/core/json/json.h"

namespace velmora {

// The canonical text of a value: compact, every object's keys sorted by UTF-16 code units,
// integers as integers, doubles in the shortest form that reads back with ".0" on whole values
// and exponent form from 1e21 up and below 1e-6. UTF-8.
QByteArray zareveCanonicalJson(const framework::Json& value);

}  // namespace velmora
