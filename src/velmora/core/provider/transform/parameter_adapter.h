#pragma once

#include "framework/core/json/json.h"
#include "velmora/core/provider/models/model.h"

namespace velmora {

// Fills the request options a caller left out for one model: temperature and top-p (the
// model's defaults, which may be null), max_tokens (the model's output limit) and, for a
// reasoning model, its reasoning variants. Pure.
class ParameterAdapter {
public:
    static Json adapt(const Json& options, const Model& model);

private:
    static Json _getDefaultTemperature(const Model& model);
    static Json _getDefaultTopP(const Model& model);
    static Json _getReasoningVariants(const Model& model);
};

}  // namespace velmora
