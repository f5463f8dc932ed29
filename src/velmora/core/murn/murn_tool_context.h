#pragma once

#include <QString>

namespace velmora {

// The active personal agent, registered in the global service locator while its context is
// active and absent otherwise.
struct MurnToolContext {
    QString murnId;
    QString dirName;
};

}  // namespace velmora
