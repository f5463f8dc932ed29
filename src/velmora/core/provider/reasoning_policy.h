#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace velmora {

// How a chat turn treats model reasoning. The streamed chat turn holds `inherit`; the request
// shaping switches reasoning off whatever the policy.
enum class ReasoningPolicy { inherit };

QString reasoningPolicyText(ReasoningPolicy policy);

// Switches the vendor's reasoning off in a copy of the options: DeepSeek "thinking" disabled
// (left out for a model that reasons, which cannot switch it off), Aliyun and SiliconFlow
// "enable_thinking" false, Ombrix's chat template "enable_thinking" false, Anthropic without
// "thinking"; other providers unchanged. Pure.
framework::Json resolveProviderReasoningOptions(const framework::Json& options,
                                                const QString& providerId, bool modelReasons);

}  // namespace velmora
