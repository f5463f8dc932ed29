#pragma once

#include <QString>

#include "models/engine/info/chat_flow_info.h"
#include "models/engine/info/nav_flow_info.h"

namespace models_test {

// The stand-in's flow fixtures decoded.
models::engine::ChatFlowInfo chatFlow(const QString& fixture);
models::engine::NavFlowInfo navFlow(const QString& fixture);

}  // namespace models_test
