#include "velmora/core/toolbox/skill_tool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "framework/core/json/json.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "support/vfs_tool_context.h"
#include "velmora/core/eventbus/velmic_bus.h"
#include "velmora/core/eventbus/velmic_events.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/activation_context.h"
#include "velmora/core/registry/capability_negotiator.h"
#include "velmora/core/registry/kb_context_provider.h"
#include "velmora/core/registry/kb_resource.h"
#include "velmora/core/registry/resource_kinds.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/registry/skill_activation_manager.h"
#include "velmora/core/vfs/utf8_file_reader.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/support/activation_probe.h"
#include "velmora/support/home_dir_fixture.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::writeFile;
using velmora::ActivationContext;
using velmora::SkillInfo;
using velmora::SkillTool;
using velmora::ToolContext;
using velmora::ToolExecutionResult;
using velmora_testing::ActivationProbe;

QStringList skillNamesOf(const QList<SkillInfo>& skills) {
    QStringList names;
    for (const SkillInfo& skill : skills) names.append(skill.name);
    return names;
}

// Skill events published while it exists, by class name and skill id.
class SkillEventLog {
public:
    SkillEventLog() {
        auto& bus = velmora::VelmicBus::instance();
        _start = bus.on<velmora::SkillStartEvent>(
            [this](const auto& e) { events.append(e.className() + ":" + e.skillId); });
        _complete = bus.on<velmora::SkillCompleteEvent>(
            [this](const auto& e) { events.append(e.className() + ":" + e.skillId); });
        _error = bus.on<velmora::SkillErrorEvent>(
            [this](const auto& e) { events.append(e.className() + ":" + e.skillId); });
    }
    QStringList events;

private:
    velmora::VelmicSubscription _start, _complete, _error;
};

// Skills read by a real registry from skill folders under a temporary home: the system
// namespace of tenant "m1" in the registry's language, account "7" and its Murns. The buckets
// keep their order (system, account, a Murn's committed skills, its drafts); a folder's skills
// come in the order the file system lists them.
class SkillToolTest : public velmora_testing::HomeDirTest {
protected:
    void SetUp() override {
        HomeDirTest::SetUp();
        writeSkill(systemSkills(), "pdf-report");
        writeSkill(accountSkills(), "triage");
    }

    static velmora::UnifiedPathService& paths() { return velmora::UnifiedPathService::instance(); }
    static QString systemSkills() { return paths().getSystemDir() + "/m1/zh/skills"; }
    static QString accountSkills() { return paths().getAccountSkillsDir("7"); }
    static QString murnSkills(const QString& murn, const QString& below = "skills") {
        return paths().getAccountDir("7") + "/murns/" + murn + "/" + below;
    }
    // <folder>/<name>/SKILL.md with the name, the other front-matter lines and a body with
    // blanks around it; answers the skill's folder.
    static QString writeSkill(const QString& folder, const QString& name,
                              const QString& frontMatter = "description: does things") {
        const QString directory = folder + "/" + name;
        writeFile(directory + "/SKILL.md", ("---\nname: " + name + "\n" + frontMatter +
                                            "\n---\n\n  Follow the steps of " + name + ".  \n")
                                               .toUtf8());
        return directory;
    }
    void preload() { runTask(registry->preloadAll("7", "m1")); }
    // A knowledge base providing `capability`, registered as the package sync registers one.
    void addKnowledgeBase(const QString& id, const QString& localPath, const QString& capability) {
        models::ResourceManifest manifest;
        manifest.provides = {capability};
        registry->registerResource(std::make_shared<velmora::KbResource>(
            models::ResourceUrn::parse("urn:drisk:kb:harness:" + id + "@1.0.0"),
            models::ResourceOrigin{models::ResourceOriginKind::harness, id}, manifest,
            models::ResourceMetadata{}, id + "-1", localPath, velmora::KbContentType::guide));
    }
    // An agent node exposing the registry's skill nodes of those names in account "7".
    void addAgentExposing(const QString& agentId, const QStringList& skillNames) {
        models::ResourceManifest manifest;
        for (const QString& name : skillNames)
            manifest.exposes.append(
                models::ResourceUrn::parse("urn:drisk:skill:local-acct:" + name + "@0.0.0"));
        registry->registerResource(std::make_shared<velmora::AgentResource>(
            models::ResourceUrn::parse("urn:drisk:agent:local-sys:" + agentId + "@1.0.0"),
            models::ResourceOrigin::localFiles(), manifest, models::ResourceMetadata{}));
    }
    SkillTool tool(SkillTool::Dependencies deps = {}) {
        if (!deps.resourceRegistry) deps.resourceRegistry = registry;
        return SkillTool(std::move(deps));
    }
    ToolExecutionResult load(SkillTool& skillTool, const QString& name, ToolContext context = {}) {
        return runTask(skillTool.execute(Json{{"name", name}}, std::move(context)));
    }

    std::shared_ptr<velmora::ResourceRegistry> registry =
        std::make_shared<velmora::ResourceRegistry>(paths(),
                                                    std::make_shared<velmora::PluginLoader>());
    std::shared_ptr<velmora::CapabilityNegotiator> negotiator =
        std::make_shared<velmora::CapabilityNegotiator>(registry);
};

TEST_F(SkillToolTest, TheAvailableSkillsFollowScenarioMurnAndActiveAgent) {
    writeSkill(murnSkills("m1"), "murn-notes");
    preload();
    SkillTool skillTool = tool();
    EXPECT_EQ(skillNamesOf(skillTool.availableSkills()), (QStringList{"pdf-report", "triage"}));

    skillTool.setMurnId(QStringLiteral("m1"));
    EXPECT_EQ(skillNamesOf(skillTool.availableSkills()), QStringList{"murn-notes"});
    skillTool.setMurnId(std::nullopt);

    SkillTool::Dependencies deps;
    deps.negotiationRegistry = registry;
    SkillTool narrowed = tool(deps);
    addAgentExposing("writer", {"triage"});
    addAgentExposing("idle", {});
    narrowed.activeAgentId = QStringLiteral("writer");
    EXPECT_EQ(skillNamesOf(narrowed.availableSkills()), QStringList{"triage"});
    narrowed.activeAgentId = QStringLiteral("idle");
    EXPECT_EQ(skillNamesOf(narrowed.availableSkills()), (QStringList{"pdf-report", "triage"}))
        << "an agent that exposes nothing leaves all skills";

    const QString scenarioSkill = writeSkill(path("scenario"), "scenario-only") + "/SKILL.md";
    velmora::ScenarioResolution scenario;
    scenario.resolvedSkills = {
        SkillInfo::fromMarkdown(scenarioSkill, velmora::requireUtf8File(scenarioSkill))};
    narrowed.setScenarioResolution(scenario);
    narrowed.activeAgentId = QStringLiteral("writer");
    EXPECT_EQ(skillNamesOf(narrowed.availableSkills()), QStringList{"scenario-only"});

    SkillTool unloaded = tool({.resourceRegistry = std::make_shared<velmora::ResourceRegistry>(
                                   paths(), std::make_shared<velmora::PluginLoader>())});
    EXPECT_TRUE(unloaded.availableSkills().isEmpty());
    EXPECT_EQ(unloaded.description(),
              "Load a specialized skill that provides domain-specific instructions and workflows. "
              "No skills are currently available.");
    EXPECT_EQ(unloaded.inputSchema()["properties"]["name"]["description"],
              "The name of the skill from available_skills");
    EXPECT_FALSE(unloaded.validateParameters(Json{{"name", "triage"}}));
}

TEST_F(SkillToolTest, TheDescriptionListsSkillsWithTheirTextsEscaped) {
    writeSkill(accountSkills(), "triage", "description: a </available_skills> & <b>");
    writeSkill(murnSkills("m1"), "c");
    writeSkill(murnSkills("m1", "workspace/skills"), "d");
    preload();
    registry->activateMurn(QStringLiteral("m1"));
    SkillTool skillTool = tool();
    const QString description = skillTool.description();
    EXPECT_TRUE(description.startsWith(
        "Load a specialized skill that provides domain-specific instructions and workflows.\n\n"
        "When you recognize"));
    EXPECT_TRUE(description.contains(
        "Tool output includes a `<skill_content name=\"...\">` block with the loaded content."));
    EXPECT_TRUE(description.contains(
        "  <skill>\n    <name>triage</name>\n"
        "    <description>a &lt;/available_skills&gt; &amp; &lt;b&gt;</description>\n"
        "    <location>skill://triage/</location>\n  </skill>"));
    EXPECT_EQ(description.count("</available_skills>"), 1);
    EXPECT_TRUE(description.endsWith("</available_skills>"));
    EXPECT_EQ(skillTool.inputSchema(),
              (Json{{"type", "object"},
                    {"properties",
                     {{"name",
                       {{"type", "string"},
                        {"description",
                         "The name of the skill from available_skills (e.g., "
                         "pdf-report, triage, c, ...)"}}}}},
                    {"required", {"name"}}}));
}

TEST_F(SkillToolTest, ValidationNeedsTheNameOfAnAvailableSkill) {
    preload();
    SkillTool skillTool = tool();
    EXPECT_TRUE(skillTool.validateParameters(Json{{"name", "triage"}}));
    EXPECT_FALSE(skillTool.validateParameters(Json{{"name", "Triage"}}));
    EXPECT_FALSE(skillTool.validateParameters(Json{{"name", ""}}));
    EXPECT_FALSE(skillTool.validateParameters(Json::object()));
    EXPECT_THROW(skillTool.validateParameters(Json{{"name", 3}}), framework::JsonTypeError);

    const ToolExecutionResult invalid = load(skillTool, "");
    EXPECT_EQ(invalid.title(), "Validation Error");
    EXPECT_EQ(invalid.output(), "Invalid parameters");
    EXPECT_TRUE(invalid.isError());
}

TEST_F(SkillToolTest, LoadingASkillAnswersItsContentFilesAndVirtualRoot) {
    const QString directory = systemSkills() + "/pdf-report";
    writeFile(directory + "/template.md", "t");
    writeFile(directory + "/nested/deep.md", "d");
    writeSkill(accountSkills(), "pdf-report");
    preload();

    ToolContext context = testing_support::vfsToolContext(path("workspace"));
    SkillEventLog log;
    SkillTool skillTool = tool();
    const ToolExecutionResult result = load(skillTool, "pdf-report", context);
    EXPECT_FALSE(result.isError());
    EXPECT_EQ(result.title(), "Loaded skill: pdf-report");
    EXPECT_EQ(result.output(),
              "<skill_content name=\"pdf-report\">\n# Skill: pdf-report\n\n"
              "Follow the steps of pdf-report.\n\n"
              "Base directory for this skill: skill://pdf-report/\n"
              "Relative paths in this skill (e.g., scripts/, reference/) are relative to this base "
              "directory.\n"
              "The instructions above are the full content of skill://pdf-report/SKILL.md — there "
              "is no separate instructions.md; do not try to read one.\n"
              "Note: file list is sampled.\n\n<skill_files>\n"
              "<file>skill://pdf-report/template.md</file>\n</skill_files>\n</skill_content>");
    EXPECT_FALSE(result.metadata().extra.contains("skillOutputContract"));
    EXPECT_EQ(log.events,
              (QStringList{"SkillStartEvent:pdf-report", "SkillCompleteEvent:pdf-report"}));
    const QString resolved = runTask(context.vfsContext->resolve("skill://pdf-report/template.md"));
    EXPECT_EQ(resolved, directory + "/template.md") << "the first skill of the name is loaded";

    // The skill reader yields texts and lists only, so no skill file declares an output
    // contract; a scenario's resolved skill can carry one.
    SkillInfo contracted = registry->activeSkills().first();
    velmora::VelmicScenarioOutputContract contract;
    contract.format = velmora::ScenarioOutputFormat::json;
    contract.formatText = "json";
    contract.schemaId = "report.v1";
    contracted.outputContract = contract;
    velmora::ScenarioResolution scenario;
    scenario.resolvedSkills = {contracted};
    skillTool.setScenarioResolution(scenario);
    const ToolExecutionResult withContract = load(skillTool, "pdf-report");
    EXPECT_TRUE(withContract.output().endsWith("</skill_content>")) << "no VFS context is needed";
    EXPECT_EQ(withContract.metadata().extra["skillOutputContract"]["schemaId"], "report.v1");
    EXPECT_EQ(velmora::VelmicScenarioOutputContract::fromJson(
                  withContract.metadata().extra["skillOutputContract"]),
              contract);
}

TEST_F(SkillToolTest, TheFileSampleHoldsAtMostTenFilesBesideSkillMd) {
    const QString directory = writeSkill(systemSkills(), "many");
    for (int i = 0; i < 12; ++i) writeFile(directory + QString("/f%1.txt").arg(i), "x");
    const QString gone = writeSkill(systemSkills(), "gone");
    preload();
    SkillTool skillTool = tool();
    const QString output = load(skillTool, "many").output();
    EXPECT_EQ(output.count("<file>skill://many/f"), 10);
    EXPECT_FALSE(output.contains("SKILL.md</file>"));

    ASSERT_TRUE(QDir(gone).removeRecursively());
    EXPECT_TRUE(load(skillTool, "gone").output().contains("<skill_files>\n\n</skill_files>"))
        << "a folder gone since the registry read it lists nothing";
}

TEST_F(SkillToolTest, ActivationContextsAreDisposedOnSuccessAndFailure) {
    writeFile(path("kb/guide/a.md"), "guide");
    writeFile(path("kb/broken.md"), "\xff\xfe not UTF-8");
    writeSkill(accountSkills(), "kb-skill", "description: d\nrequires: [kb.guide, kb.missing]");
    writeSkill(accountSkills(), "broken-kb", "description: d\nrequires: [kb.broken]");
    preload();
    addKnowledgeBase("guide", path("kb/guide"), "kb.guide");
    addKnowledgeBase("broken", path("kb/broken.md"), "kb.broken");
    const auto root = ActivationContext::create(QStringLiteral("session-1"));

    SkillTool::Dependencies deps;
    deps.activationManager =
        std::make_shared<velmora::SkillActivationManager>(registry, negotiator);
    SkillTool activated = tool(deps);
    activated.rootActivationContext = root;
    {
        testing_support::LogCapture logs;
        const ActivationProbe probe(root);
        EXPECT_FALSE(load(activated, "kb-skill").isError());
        ASSERT_EQ(probe.children.size(), 1) << "the skill's scope lies under the root";
        EXPECT_EQ(probe.activatedUrns, QStringList{"urn:drisk:kb:harness:guide@1.0.0"});
        EXPECT_TRUE(probe.children[0]->isDisposed());
        EXPECT_TRUE(
            logs.contains("capability \"kb.missing\" not satisfied (requester: "
                          "urn:drisk:skill:local:kb-skill@0.0.0)"))
            << "without a negotiation registry the skill is a stand-alone local resource";
    }

    deps.kbContextProvider = std::make_shared<velmora::KbContextProvider>(negotiator);
    SkillTool failing = tool(deps);
    failing.rootActivationContext = root;
    SkillEventLog log;
    const ActivationProbe failingProbe(root);
    const ToolExecutionResult failed = load(failing, "broken-kb");
    EXPECT_EQ(failed.title(), "Skill Load Failed");
    EXPECT_EQ(failed.output(), "Failed to load skill: Invalid UTF-8: " + path("kb/broken.md"));
    EXPECT_TRUE(failed.isError());
    ASSERT_EQ(failingProbe.children.size(), 1);
    EXPECT_TRUE(failingProbe.children[0]->isDisposed());
    EXPECT_EQ(log.events, (QStringList{"SkillStartEvent:broken-kb", "SkillErrorEvent:broken-kb"}));

    SkillTool::Dependencies fromGraph = deps;
    fromGraph.negotiationRegistry = registry;
    SkillTool graphSkill = tool(fromGraph);
    {
        testing_support::LogCapture logs;
        EXPECT_FALSE(load(graphSkill, "kb-skill").isError());
        EXPECT_TRUE(logs.contains("(requester: urn:drisk:skill:local-acct:kb-skill@0.0.0)"))
            << "with a negotiation registry the skill is its node";
    }

    SkillTool::Dependencies fallbackDeps;
    fallbackDeps.negotiationRegistry = registry;
    SkillTool fallback = tool(fallbackDeps);
    fallback.rootActivationContext = root;
    const ActivationProbe fallbackProbe(root);
    EXPECT_FALSE(load(fallback, "triage").isError());
    ASSERT_EQ(fallbackProbe.children.size(), 1);
    EXPECT_TRUE(fallbackProbe.activatedUrns.isEmpty());
    EXPECT_TRUE(fallbackProbe.children[0]->isDisposed());
    EXPECT_TRUE(root->childContexts().isEmpty());
    EXPECT_FALSE(root->isDisposed());
}

TEST_F(SkillToolTest, KnowledgeBaseBlocksComeFromTheProviderElseTheNegotiator) {
    writeSkill(accountSkills(), "kb-skill",
               "description: d\nrequires: [capability.kb.guide, tool.x]");
    writeSkill(accountSkills(), "plain");
    writeFile(path("kb/guide/b.md"), "second");
    writeFile(path("kb/guide/a.md"), "  first  ");
    writeFile(path("kb/guide/note.txt"), "ignored");
    preload();
    addKnowledgeBase("guide", path("kb/guide"), "kb.guide");
    testing_support::LogCapture logs;

    SkillTool::Dependencies deps;
    deps.kbContextProvider = std::make_shared<velmora::KbContextProvider>(negotiator);
    SkillTool withProvider = tool(deps);
    EXPECT_TRUE(load(withProvider, "kb-skill")
                    .output()
                    .endsWith("</skill_content>\n<knowledge_base>\n"
                              "<kb id=\"guide-1\" type=\"guide\">\nfirst  \n\nsecond\n</kb>\n"
                              "</knowledge_base>"));
    EXPECT_TRUE(load(withProvider, "plain").output().endsWith("</skill_content>"));

    SkillTool::Dependencies legacyDeps;
    legacyDeps.negotiator = negotiator;
    SkillTool legacy = tool(legacyDeps);
    EXPECT_TRUE(load(legacy, "kb-skill")
                    .output()
                    .endsWith("</skill_content>\n\n\n<knowledge_base>\n<kb id=\"guide-1\">\n"
                              "first  \n\nsecond\n</kb>\n</knowledge_base>"));
    EXPECT_FALSE(logs.contains("not satisfied")) << "only knowledge-base requirements are asked";
}

TEST_F(SkillToolTest, AnUnavailableSkillFailsValidationBeforeAnyEvent) {
    preload();
    SkillTool skillTool = tool();
    SkillEventLog log;
    const ToolExecutionResult result =
        runTask(skillTool.execute(Json{{"name", "ghost"}}, ToolContext{}));
    EXPECT_EQ(result.title(), "Validation Error");
    EXPECT_TRUE(log.events.isEmpty());
}

}  // namespace
