#include "quintarel/app/murn_scheme_resolver.h"

#include <optional>
#include <stdexcept>

#include "framework/platform/service_locator.h"
#include "quintarel/core/murn/murn_directory_service.h"

namespace quintarel {

QCoro::Task<velmora::ResolvedPath> resolveMurnPath(QString path) {
    auto& locator = framework::getIt();
    std::optional<QString> physical;
    if (locator.isRegistered<MurnDirectoryService>())
        physical = locator.get<MurnDirectoryService>()->resolveVirtualPath(path);
    if (!physical) throw std::runtime_error(("Cannot resolve: " + path).toStdString());
    velmora::ResolvedPath resolved;
    resolved.virtualPath = path;
    resolved.physicalPath = *physical;
    resolved.originalPath = path;
    resolved.isSandboxed = true;
    co_return resolved;
}

}  // namespace quintarel
