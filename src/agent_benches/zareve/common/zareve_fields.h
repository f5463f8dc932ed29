#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

#include "framework/core/json/json.h"

namespace agent_benches {

using framework::Json;

// The strict field readers every bench record shares. Each throws ZareveFormatError whose
// message begins with the key ("draftId must be a stable ID").
namespace zareve_fields {
// The value as an object; with `keys`, exactly those ("unknown or missing fields").
Json object(const Json& value, std::optional<std::initializer_list<const char*>> keys = {});
QString text(const Json& object, const char* key);
QString id(const Json& object, const char* key);
QString sha256(const Json& object, const char* key);
const Json& list(const Json& object, const char* key);
QStringList stringList(const Json& object, const char* key);
}  // namespace zareve_fields

}  // namespace agent_benches
