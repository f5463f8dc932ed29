#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

namespace velmora {

// The workspace folder a chat's tools work in, and its rescan after a tool changed files. The
// workspace store is one. UI thread only.
class CurrentWorkspace {
public:
    virtual ~CurrentWorkspace() = default;

    virtual const std::optional<QString>& currentDirectory() const = 0;
    virtual QCoro::Task<> refresh() = 0;
};

}  // namespace velmora
