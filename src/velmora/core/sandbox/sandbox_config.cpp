#include "velmora/core/sandbox/sandbox_config.h"

namespace velmora {

framework::Json SandboxConfig::toJson() const {
    return framework::Json{{"maxIdleTime", maxIdleTime.count()},
                           {"allowBackground", allowBackground},
                           {"backgroundTimeout", backgroundTimeout.count()},
                           {"autoSaveSession", autoSaveSession},
                           {"maxMessageHistory", maxMessageHistory}};
}

}  // namespace velmora
