#include "velmora/core/provider/transform/parameter_adapter.h"

namespace velmora {

Json ParameterAdapter::adapt(const Json& options, const Model& model) {
    Json adapted = options.is_object() ? options : Json::object();
    // A model without a default leaves the key out: a null would reach the vendor as a value.
    if (!adapted.contains("temperature")) {
        if (Json value = _getDefaultTemperature(model); !value.is_null())
            adapted["temperature"] = std::move(value);
    }
    if (!adapted.contains("top_p")) {
        if (Json value = _getDefaultTopP(model); !value.is_null())
            adapted["top_p"] = std::move(value);
    }
    if (!adapted.contains("max_tokens")) adapted["max_tokens"] = model.limit.output;
    if (model.capabilities.reasoning) adapted["variants"] = _getReasoningVariants(model);
    return adapted;
}

Json ParameterAdapter::_getDefaultTemperature(const Model& model) {
    const QString id = model.id.toLower();
    if (id.contains(QLatin1String("qwen"))) return 0.55;
    if (id.contains(QLatin1String("claude"))) return nullptr;
    if (id.contains(QLatin1String("gemini")) || id.contains(QLatin1String("glm-4")) ||
        id.contains(QLatin1String("minimax-m2"))) {
        return 1.0;
    }
    return nullptr;
}

Json ParameterAdapter::_getDefaultTopP(const Model& model) {
    const QString id = model.id.toLower();
    if (id.contains(QLatin1String("qwen"))) return 1.0;
    if (id.contains(QLatin1String("minimax-m2")) || id.contains(QLatin1String("gemini"))) {
        return 0.95;
    }
    return nullptr;
}

Json ParameterAdapter::_getReasoningVariants(const Model& model) {
    Json variants = Json::object();
    if (model.providerID == QLatin1String("anthropic")) {
        variants["high"] = Json{{"thinking", {{"type", "enabled"}, {"budget_tokens", 16000}}}};
        variants["max"] = Json{{"thinking", {{"type", "enabled"}, {"budget_tokens", 31999}}}};
    } else if (model.providerID == QLatin1String("openai")) {
        for (const char* effort : {"none", "low", "medium", "high"}) {
            variants[effort] = Json{{"reasoning_effort", effort}};
        }
    }
    return variants;
}

}  // namespace velmora
