#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include "framework/core/json/json.h"

namespace velmora {

// Formatting shared by the debug views. Pure; any thread.

// "HH:mm:ss" of the time in the zone it carries; no date.
QString debugFormatTimestamp(const QDateTime& time);

// By the role without case: user blue, assistant green, system orange, tool purple, else grey.
QColor debugGetRoleColor(const QString& role);

// An object or array as JSON indented by two spaces; a text holding JSON the same way, any
// other text as it is; a number, flag or null as its JSON text ("null").
QString debugFormatJson(const framework::Json& value);

}  // namespace velmora
