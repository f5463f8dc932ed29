#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "agent_benches/creative/spec/creative_spec.h"
#include "velmora/core/tool/tool_definition.h"

namespace client {

// The common base of the bench's three trusted tools: one input schema, the form decoding and
// the issue encoding.
class CreativeSpecTool : public velmora::ToolDefinition {
public:
    framework::Json inputSchema() const override;
    // True exactly when "spec" decodes, so an undecodable call never reaches execute.
    bool validateParameters(const framework::Json& params) const override;

    // The spec of a "spec" map; none for a missing or non-map value or a decoding failure.
    static std::optional<agent_benches::CreativeSpec> decode(const framework::Json& params);
    // {"valid", "issues": the validator's codes in its order} as compact JSON.
    static QString encodeIssues(const agent_benches::CreativeSpec& spec);
};

// Where a render call publishes its spec; closed by the runtime's disposal.
struct CreativeDeliveryChannel {
    std::function<void(const agent_benches::CreativeSpec&)> publish;  // empty once closed
};

// "assemble_creative_spec", "validate_creative_spec" and "render_creative_artifact": they never
// save, submit, publish or send; a rendered spec only becomes the editor's new draft.
class ResearchCreativeTrustedTools {
public:
    static inline const QString kAssemble = QStringLiteral("assemble_creative_spec");
    static inline const QString kValidate = QStringLiteral("validate_creative_spec");
    static inline const QString kRender = QStringLiteral("render_creative_artifact");

    explicit ResearchCreativeTrustedTools(std::shared_ptr<CreativeDeliveryChannel> channel);

    // Assemble, validate, render: new assemble and validate tools on each call, always the same
    // render tool.
    QList<std::shared_ptr<velmora::ToolDefinition>> all() const;

private:
    std::shared_ptr<velmora::ToolDefinition> _render;
};

}  // namespace client
