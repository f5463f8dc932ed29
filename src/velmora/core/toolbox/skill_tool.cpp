#include "velmora/core/toolbox/skill_tool.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>

#include "framework/core/errors.h"
#include "velmora/core/eventbus/event_streams.h"
#include "velmora/core/registry/activation_context.h"
#include "velmora/core/registry/capability_negotiator.h"
#include "velmora/core/registry/kb_context_provider.h"
#include "velmora/core/registry/kb_resource.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/registry/skill_activation_manager.h"
#include "velmora/core/registry/skill_resource.h"
#include "velmora/core/skills/skill_virtual_paths.h"
#include "velmora/core/tool/tool_logging.h"
#include "velmora/core/vfs/vfs_context.h"

namespace velmora {

namespace json = framework::json;

namespace {

const QString kSkillLoadRule = QString(40, QLatin1Char('='));

// Text inside the skill list must not open or close its tags.
QString escapedForSkillList(QString text) {
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    return text;
}

QStringList skillNames(const QList<SkillInfo>& skills, qsizetype count) {
    QStringList names;
    for (const SkillInfo& skill : skills.mid(0, count)) names.append(skill.name);
    return names;
}

QString inDoubleQuotes(const QString& text) { return u'"' + text + u'"'; }

QList<QString> kbRequirements(const QList<QString>& requires_) {
    QList<QString> kept;
    for (const QString& requirement : requires_) {
        if (!requirement.startsWith(QLatin1String("capability.kb.")) &&
            !requirement.startsWith(QLatin1String("kb.")))
            continue;
        kept.append(requirement.startsWith(QLatin1String("capability.")) ? requirement.mid(11)
                                                                         : requirement);
    }
    return kept;
}

}  // namespace

SkillTool::SkillTool(Dependencies dependencies) : _deps(std::move(dependencies)) {}

void SkillTool::setMurnId(std::optional<QString> murnId) {
    _deps.murnId = std::move(murnId);
    qCDebug(lcVelmoraTool).noquote()
        << "SkillTool: murnId set → " + _deps.murnId.value_or(QStringLiteral("null"));
}

void SkillTool::setScenarioResolution(std::optional<ScenarioResolution> resolution) {
    _deps.scenarioResolution = std::move(resolution);
    if (_deps.scenarioResolution)
        qCDebug(lcVelmoraTool).noquote()
            << "SkillTool: scenario resolution set → " + _deps.scenarioResolution->scenario.id;
    else
        qCDebug(lcVelmoraTool) << "SkillTool: scenario resolution cleared";
}

QString SkillTool::id() const { return QStringLiteral("skill"); }

QList<SkillInfo> SkillTool::allSkills() const {
    const std::shared_ptr<ResourceRegistry>& registry = _deps.resourceRegistry;
    if (!registry || !registry->isPreloaded()) return {};
    if (_deps.murnId) {
        QList<SkillInfo> skills = registry->murnInstalledSkills(*_deps.murnId);
        qCDebug(lcVelmoraTool).noquote()
            << "SkillTool._allSkills (murn-mode): murnId=" + *_deps.murnId +
                   ", count=" + QString::number(skills.size()) + " [" +
                   skillNames(skills, skills.size()).join(QStringLiteral(", ")) + "]";
        return skills;
    }
    QList<SkillInfo> skills = registry->activeSkills();
    qCDebug(lcVelmoraTool).noquote()
        << "SkillTool._allSkills (system-mode): count=" + QString::number(skills.size()) + " [" +
               skillNames(skills, 5).join(QStringLiteral(", ")) +
               (skills.size() > 5 ? QStringLiteral("...") : QString()) + "]";
    return skills;
}

QList<SkillInfo> SkillTool::availableSkills() const {
    if (_deps.scenarioResolution) return _deps.scenarioResolution->resolvedSkills;
    QList<SkillInfo> skills = allSkills();
    const std::shared_ptr<ResourceRegistry>& graph = _deps.negotiationRegistry;
    if (!activeAgentId || !graph) return skills;
    for (const std::shared_ptr<models::Resource>& agent :
         graph->byType(models::ResourceType::agent)) {
        if (agent->urn().name() != *activeAgentId) continue;
        const QList<std::shared_ptr<models::Resource>> exposed = graph->exposedBy(agent->urn());
        if (exposed.isEmpty()) return skills;
        QList<SkillInfo> narrowed;
        for (const SkillInfo& skill : skills) {
            const bool isExposed = std::any_of(exposed.begin(), exposed.end(), [&](const auto& r) {
                return r->urn().name() == skill.name;
            });
            if (isExposed) narrowed.append(skill);
        }
        return narrowed;
    }
    return skills;
}

std::optional<SkillInfo> SkillTool::skillNamed(const QString& name) const {
    for (const SkillInfo& skill : availableSkills())
        if (skill.name == name) return skill;
    return std::nullopt;
}

QString SkillTool::description() const {
    const QList<SkillInfo> skills = availableSkills();
    if (skills.isEmpty()) {
        return QStringLiteral(
            "Load a specialized skill that provides domain-specific instructions and workflows. "
            "No skills are currently available.");
    }
    QStringList lines = {
        QStringLiteral("Load a specialized skill that provides domain-specific instructions and "
                       "workflows."),
        QString(),
        QStringLiteral("When you recognize that a task matches one of the available skills "
                       "listed below, use this tool to load the full skill instructions."),
        QString(),
        QStringLiteral("The skill will inject detailed instructions, workflows, and access to "
                       "bundled resources (scripts, references, templates) into the conversation "
                       "context."),
        QString(),
        QStringLiteral("Tool output includes a `<skill_content name=\"...\">` block with the "
                       "loaded content."),
        QString(),
        QStringLiteral("The following skills provide specialized sets of instructions for "
                       "particular tasks"),
        QStringLiteral("Invoke this tool to load a skill when a task matches one of the available "
                       "skills listed below:"),
        QString(),
        QStringLiteral("<available_skills>")};
    for (const SkillInfo& skill : skills) {
        lines << QStringLiteral("  <skill>")
              << QStringLiteral("    <name>") + escapedForSkillList(skill.name) +
                     QStringLiteral("</name>")
              << QStringLiteral("    <description>") + escapedForSkillList(skill.description) +
                     QStringLiteral("</description>")
              << QStringLiteral("    <location>") +
                     escapedForSkillList(SkillVirtualPaths::root(skill.name)) +
                     QStringLiteral("</location>")
              << QStringLiteral("  </skill>");
    }
    lines << QStringLiteral("</available_skills>");
    QString text = lines.join(u'\n') + u'\n';
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    return text;
}

Json SkillTool::inputSchema() const {
    const QList<SkillInfo> skills = availableSkills();
    QString description = QStringLiteral("The name of the skill from available_skills");
    if (!skills.isEmpty())
        description += QStringLiteral(" (e.g., ") +
                       skillNames(skills, 3).join(QStringLiteral(", ")) + QStringLiteral(", ...)");
    Json properties = Json::object();
    properties["name"] = {{"type", "string"}, {"description", description}};
    return Json{{"type", "object"}, {"properties", properties}, {"required", {"name"}}};
}

bool SkillTool::validateParameters(const Json& params) const {
    const std::optional<QString> name = json::optString(params, "name");
    return name && !name->isEmpty() && skillNamed(*name).has_value();
}

SkillResource SkillTool::skillResource(const SkillInfo& skill) const {
    if (_deps.negotiationRegistry) {
        for (const auto& resource : _deps.negotiationRegistry->byType(models::ResourceType::skill))
            if (auto found = std::dynamic_pointer_cast<SkillResource>(resource);
                found && found->urn().name() == skill.name)
                return *found;
    }
    models::ResourceManifest manifest;
    manifest.requires_ = skill.requirements;
    return SkillResource(models::ResourceUrn::parse(QStringLiteral("urn:drisk:skill:local:") +
                                                    skill.name + QStringLiteral("@0.0.0")),
                         models::ResourceOrigin{}, std::move(manifest), models::ResourceMetadata{});
}

QCoro::Task<QString> SkillTool::legacyKbContext(QList<QString> requires_) const {
    const QList<QString> wanted = kbRequirements(requires_);
    if (wanted.isEmpty() || !_deps.negotiator) co_return QString();
    const NegotiationResult result = _deps.negotiator->negotiate(wanted, std::nullopt);
    QList<std::shared_ptr<KbResource>> bases;
    for (const auto& provider : result.providerResources())
        if (auto kb = std::dynamic_pointer_cast<KbResource>(provider)) bases.append(kb);
    if (bases.isEmpty()) co_return QString();
    QString block = QStringLiteral("<knowledge_base>\n");
    for (const std::shared_ptr<KbResource>& kb : bases) {
        QCoro::Task<QString> reading = kb->fullText();
        const QString text = (co_await std::move(reading)).trimmed();
        if (text.isEmpty()) continue;
        block += QStringLiteral("<kb id=") + inDoubleQuotes(kb->kbId()) + QStringLiteral(">\n") +
                 text + QStringLiteral("\n</kb>\n");
    }
    block += QStringLiteral("</knowledge_base>");
    qCDebug(lcVelmoraTool).noquote()
        << QStringLiteral("SkillTool: legacy KB injected %1 KB(s)").arg(bases.size());
    co_return QStringLiteral("\n\n") + block;
}

QCoro::Task<QString> SkillTool::loadedSkillText(SkillInfo skill, ToolContext context) {
    const QString directory = QFileInfo(skill.location).path();
    if (context.vfsContext)
        context.vfsContext->registerSkillDir(skill.name, directory, skill.description);

    QCoro::Task<QStringList> scan = _scanner.scanSkillFiles(directory);
    const QStringList files = co_await std::move(scan);
    QStringList fileLines;
    for (const QString& file : files) {
        const std::optional<QString> virtualPath =
            SkillVirtualPaths::file(file, directory, skill.name);
        if (!virtualPath) {
            qCWarning(lcVelmoraTool).noquote()
                << "Ignoring Skill file outside its directory: " + file;
            continue;
        }
        fileLines.append(QStringLiteral("<file>") + *virtualPath + QStringLiteral("</file>"));
    }
    const QString root = SkillVirtualPaths::root(skill.name);

    QString kbBlock;
    if (!skill.requirements.isEmpty()) {
        if (_deps.kbContextProvider) {
            QCoro::Task<QString> building =
                _deps.kbContextProvider->buildKbContext(skill.requirements);
            kbBlock = co_await std::move(building);
        } else if (_deps.negotiator) {
            QCoro::Task<QString> building = legacyKbContext(skill.requirements);
            kbBlock = co_await std::move(building);
        }
    }

    QStringList lines = {QStringLiteral("<skill_content name=") + inDoubleQuotes(skill.name) + u'>',
                         QStringLiteral("# Skill: ") + skill.name,
                         QString(),
                         skill.content.trimmed(),
                         QString(),
                         QStringLiteral("Base directory for this skill: ") + root,
                         QStringLiteral("Relative paths in this skill (e.g., scripts/, "
                                        "reference/) are relative to this base directory."),
                         QStringLiteral("The instructions above are the full content of ") + root +
                             QStringLiteral("SKILL.md — there is no separate instructions.md; do "
                                            "not try to read one."),
                         QStringLiteral("Note: file list is sampled."),
                         QString(),
                         QStringLiteral("<skill_files>"),
                         fileLines.join(u'\n'),
                         QStringLiteral("</skill_files>"),
                         QStringLiteral("</skill_content>")};
    if (!kbBlock.isEmpty()) lines.append(kbBlock);

    qCInfo(lcVelmoraTool) << "✅ Skill loaded successfully";
    qCInfo(lcVelmoraTool).noquote() << QStringLiteral("  Chars: %1").arg(skill.content.size());
    qCInfo(lcVelmoraTool).noquote() << QStringLiteral("  Files: %1").arg(files.size());
    qCInfo(lcVelmoraTool).noquote() << kSkillLoadRule;
    co_return lines.join(u'\n');
}

QCoro::Task<ToolExecutionResult> SkillTool::execute(Json params, ToolContext context) {
    const QString name = json::optString(params, "name").value_or(QString());
    qCInfo(lcVelmoraTool).noquote() << kSkillLoadRule;
    qCInfo(lcVelmoraTool).noquote() << "🎓 Loading skill: " + name;
    qCInfo(lcVelmoraTool).noquote() << kSkillLoadRule;
    if (!validateParameters(params))
        co_return ToolExecutionResult::error(QStringLiteral("Invalid parameters"),
                                             QStringLiteral("Validation Error"));
    const std::optional<SkillInfo> skill = skillNamed(name);
    if (!skill)
        co_return ToolExecutionResult::error(
            QStringLiteral("Skill ") + inDoubleQuotes(name) + QStringLiteral(" not found"),
            QStringLiteral("Skill Not Found"));

    SkillEventStream& events = EventStreamManager::instance().skill;
    events.emitStart(name, name);
    std::shared_ptr<ActivationContext> activation;
    // The activation lives for this call only, whichever way it ends.
    const auto disposeActivation = qScopeGuard([&activation] {
        if (activation) activation->dispose();
    });
    std::exception_ptr failure;
    QString output;
    try {
        if (_deps.activationManager) {
            activation = _deps.activationManager->activateSkill(skillResource(*skill),
                                                                rootActivationContext);
            qCDebug(lcVelmoraTool).noquote()
                << "SkillTool: activation context created (id: " + activation->id() + ")";
        } else if (rootActivationContext && _deps.negotiationRegistry) {
            activation = rootActivationContext->createChild();
            qCDebug(lcVelmoraTool).noquote()
                << "SkillTool: activation context created (fallback) (id: " + activation->id() +
                       ")";
        }
        QCoro::Task<QString> loading = loadedSkillText(*skill, context);
        output = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString error = framework::errorText(failure);
        qCCritical(lcVelmoraTool).noquote() << "❌ Failed to load skill: " + error;
        events.emitError(error, name);
        co_return ToolExecutionResult::error(QStringLiteral("Failed to load skill: ") + error,
                                             QStringLiteral("Skill Load Failed"));
    }
    events.emitComplete(name);
    ToolMetadata metadata;
    if (skill->outputContract)
        metadata.extra["skillOutputContract"] = skill->outputContract->toJson();
    co_return ToolExecutionResult(QStringLiteral("Loaded skill: ") + name, output, metadata);
}

}  // namespace velmora
