#include "models/library/library_config_vo.h"

#include "framework/core/json/json_lenient.h"

namespace models {

using framework::json::lenientInt;
using framework::json::lenientText;

std::optional<qint64> LibraryRawVo::id() const { return lenientInt(_raw, "id"); }
std::optional<QString> LibraryRawVo::name() const { return lenientText(_raw, "name"); }

std::optional<qint64> LibraryConfigVo::language() const { return lenientInt(raw(), "language"); }
std::optional<qint64> LibraryConfigVo::minutes() const { return lenientInt(raw(), "minutes"); }
std::optional<QString> LibraryConfigVo::intro() const { return lenientText(raw(), "intro"); }
std::optional<QString> LibraryConfigVo::img() const { return lenientText(raw(), "img"); }
std::optional<QString> LibraryConfigVo::subName() const { return lenientText(raw(), "subName"); }

}  // namespace models
