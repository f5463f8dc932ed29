#include "velmora/core/provider/reasoning_policy.h"

namespace velmora {

using framework::Json;

namespace {

Json chatTemplateKwargs(const Json& options) {
    Json kwargs = Json::object();
    auto it = options.find("chat_template_kwargs");
    if (it != options.end() && it->is_object()) kwargs = *it;
    return kwargs;
}

Json disableReasoning(Json options, const QString& providerId, bool modelReasons) {
    if (providerId == QLatin1String("deepseek")) {
        options.erase("enable_thinking");
        // DeepSeek's reasoning models always think: a switch to turn it off contradicts them.
        if (modelReasons) {
            options.erase("thinking");
        } else {
            options["thinking"] = Json{{"type", "disabled"}};
        }
    } else if (providerId == QLatin1String("aliyun") ||
               providerId == QLatin1String("siliconflow")) {
        options.erase("thinking");
        options["enable_thinking"] = false;
    } else if (providerId == QLatin1String("ombrix")) {
        Json kwargs = chatTemplateKwargs(options);
        options.erase("thinking");
        options.erase("enable_thinking");
        kwargs["enable_thinking"] = false;
        options["chat_template_kwargs"] = std::move(kwargs);
    } else if (providerId == QLatin1String("anthropic")) {
        options.erase("thinking");
    }
    return options;
}

}  // namespace

QString reasoningPolicyText(ReasoningPolicy policy) {
    Q_UNUSED(policy);
    return QStringLiteral("ReasoningPolicy.inherit");
}

Json resolveProviderReasoningOptions(const Json& options, const QString& providerId,
                                     bool modelReasons) {
    return disableReasoning(options.is_object() ? options : Json::object(), providerId,
                            modelReasons);
}

}  // namespace velmora
