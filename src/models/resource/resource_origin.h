#pragma once

#include <QString>
#include <optional>

namespace models {

enum class ResourceOriginKind { harness, market, local, builtin, aiGenerated };

// Where a resource came from; a harness origin names the package or suite it was installed from.
struct ResourceOrigin {
    ResourceOriginKind kind = ResourceOriginKind::local;
    std::optional<QString> sourceId;

    // The one origin of resources read from local files.
    static const ResourceOrigin& localFiles();

    // "harness(<source>)", "market()", "local()", "builtin" or "aiGenerated".
    QString toString() const;
    bool operator==(const ResourceOrigin&) const = default;
};

}  // namespace models
