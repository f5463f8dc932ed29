#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/scenario/scenario_resolution.h"
#include "velmora/core/skills/skill_info.h"
#include "velmora/core/skills/skill_scanner.h"
#include "velmora/core/tool/tool_definition.h"

namespace velmora {

class ActivationContext;
class CapabilityNegotiator;
class KbContextProvider;
class ResourceRegistry;
class SkillActivationManager;
class SkillResource;

// The "skill" tool: loads one of the skills available in the current context (the scenario's
// resolved skills, else the active Murn's or the system's, narrowed to what the running agent
// exposes) into the conversation as a "<skill_content>" block with its "skill://" folder, a
// sample of its files and, for skills that require knowledge bases, a "<knowledge_base>" block.
// The skill's folder is registered with the call's VFS context; the activation context created
// for a load is disposed before the call ends, whatever its outcome. Skill events go to the
// shared skill event stream. UI thread.
class SkillTool : public ToolDefinition {
public:
    struct Dependencies {
        std::shared_ptr<SkillActivationManager> activationManager;
        std::optional<QString> murnId;
        std::shared_ptr<ResourceRegistry> negotiationRegistry;
        std::shared_ptr<KbContextProvider> kbContextProvider;
        std::shared_ptr<CapabilityNegotiator> negotiator;
        std::shared_ptr<ResourceRegistry> resourceRegistry;
        std::optional<ScenarioResolution> scenarioResolution;
    };

    explicit SkillTool(Dependencies dependencies);

    // Parent of the contexts the tool creates; set by the tool manager.
    std::shared_ptr<ActivationContext> rootActivationContext;
    // The agent now running; set by the tool manager.
    std::optional<QString> activeAgentId;

    void setMurnId(std::optional<QString> murnId);
    void setScenarioResolution(std::optional<ScenarioResolution> resolution);

    QString id() const override;
    // Lists the available skills inside "<available_skills>", names and descriptions escaped.
    QString description() const override;
    Json inputSchema() const override;
    // Throws framework::JsonTypeError for a "name" that is no text.
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

    // Recomputed on every read, in the registry's order.
    QList<SkillInfo> availableSkills() const;

private:
    QList<SkillInfo> allSkills() const;
    std::optional<SkillInfo> skillNamed(const QString& name) const;
    SkillResource skillResource(const SkillInfo& skill) const;
    QCoro::Task<QString> legacyKbContext(QList<QString> requires_) const;
    QCoro::Task<QString> loadedSkillText(SkillInfo skill, ToolContext context);

    SkillScanner _scanner;
    Dependencies _deps;
};

}  // namespace velmora
