#include "framework/data/network/endpoints.h"

#include "framework/config/config.h"

namespace framework {

QString apiUrl(QStringView path) { return QString(Config::baseUrl).append(path); }

QString uploadUrl(QStringView path) { return QString(Config::uploadUrl).append(path); }

}  // namespace framework
