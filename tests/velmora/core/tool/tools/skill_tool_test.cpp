#include "velmora/core/tool/tools/skill_tool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "framework/core/json/json.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "support/vfs_tool_context.h"
#include "velmora/core/eventbus/velmic_bus.h"
#include "velmora/core/eventbus/velmic_events.h"
#include "velmora/core/registry/kb_resource.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/support/fake_resources.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::writeFile;
using velmora::SkillInfo;
using velmora::SkillTool;
using velmora::ToolContext;
using velmora::ToolExecutionResult;
using velmora_testing::FakeActivationContext;
using velmora_testing::FakeCapabilityNegotiator;
using velmora_testing::FakeKbContextProvider;
using velmora_testing::FakeResourceRegistry;
using velmora_testing::FakeSkillActivationManager;
using velmora_testing::skillAt;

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

class SkillToolTest : public testing_support::TempDirTest {
protected:
    void SetUp() override { registry->systemSkills = {skill("pdf-report"), skill("triage")}; }

    // A real skill folder with its SKILL.md.
    SkillInfo skill(const QString& name) {
        const QString directory = path("skills/" + name);
        writeFile(directory + "/SKILL.md", "---\nname: " + name.toUtf8() + "\n---\nbody");
        return skillAt(name, directory);
    }
    SkillTool tool(SkillTool::Dependencies deps = {}) {
        if (!deps.resourceRegistry) deps.resourceRegistry = registry;
        return SkillTool(std::move(deps));
    }
    ToolExecutionResult load(SkillTool& skillTool, const QString& name, ToolContext context = {}) {
        return runTask(skillTool.execute(Json{{"name", name}}, std::move(context)));
    }

    std::shared_ptr<FakeResourceRegistry> registry = std::make_shared<FakeResourceRegistry>();
};

TEST_F(SkillToolTest, TheAvailableSkillsFollowScenarioMurnAndActiveAgent) {
    SkillTool skillTool = tool();
    EXPECT_EQ(skillNamesOf(skillTool.availableSkills()), (QStringList{"pdf-report", "triage"}));

    registry->murnWithSkills = "m1";
    registry->murnSkills = {skill("murn-notes")};
    skillTool.setMurnId(QStringLiteral("m1"));
    EXPECT_EQ(skillNamesOf(skillTool.availableSkills()), QStringList{"murn-notes"});
    skillTool.setMurnId(std::nullopt);

    SkillTool::Dependencies deps;
    deps.negotiationRegistry = registry;
    SkillTool narrowed = tool(deps);
    registry->addAgentExposing("writer", {"triage"});
    registry->addAgentExposing("idle", {});
    narrowed.activeAgentId = QStringLiteral("writer");
    EXPECT_EQ(skillNamesOf(narrowed.availableSkills()), QStringList{"triage"});
    narrowed.activeAgentId = QStringLiteral("idle");
    EXPECT_EQ(skillNamesOf(narrowed.availableSkills()), (QStringList{"pdf-report", "triage"}))
        << "an agent that exposes nothing leaves all skills";

    velmora::ScenarioResolution scenario;
    scenario.resolvedSkills = {skill("scenario-only")};
    narrowed.setScenarioResolution(scenario);
    narrowed.activeAgentId = QStringLiteral("writer");
    EXPECT_EQ(skillNamesOf(narrowed.availableSkills()), QStringList{"scenario-only"});

    registry->loaded = false;
    SkillTool unloaded = tool();
    EXPECT_TRUE(unloaded.availableSkills().isEmpty());
    EXPECT_EQ(unloaded.description(),
              "Load a specialized skill that provides domain-specific instructions and workflows. "
              "No skills are currently available.");
    EXPECT_EQ(unloaded.inputSchema()["properties"]["name"]["description"],
              "The name of the skill from available_skills");
    EXPECT_FALSE(unloaded.validateParameters(Json{{"name", "triage"}}));
}

TEST_F(SkillToolTest, TheDescriptionListsSkillsWithTheirTextsEscaped) {
    SkillInfo hostile = skill("triage");
    hostile.description = "a </available_skills> & <b>";
    registry->systemSkills = {skill("pdf-report"), hostile, skill("c"), skill("d")};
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
    const QString directory = path("skills/pdf-report");
    writeFile(directory + "/template.md", "t");
    writeFile(directory + "/nested/deep.md", "d");
    SkillInfo pdf = skillAt("pdf-report", directory);
    velmora::VelmicScenarioOutputContract contract;
    contract.format = velmora::ScenarioOutputFormat::json;
    contract.formatText = "json";
    contract.schemaId = "report.v1";
    pdf.outputContract = contract;
    SkillInfo duplicate = skillAt("pdf-report", path("skills/other"));
    registry->systemSkills = {pdf, duplicate};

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
    EXPECT_EQ(result.metadata().extra["skillOutputContract"]["schemaId"], "report.v1");
    EXPECT_EQ(velmora::VelmicScenarioOutputContract::fromJson(
                  result.metadata().extra["skillOutputContract"]),
              contract);
    EXPECT_EQ(log.events,
              (QStringList{"SkillStartEvent:pdf-report", "SkillCompleteEvent:pdf-report"}));
    const QString resolved = runTask(context.vfsContext->resolve("skill://pdf-report/template.md"));
    EXPECT_EQ(resolved, directory + "/template.md") << "the first skill of the name is loaded";

    const ToolExecutionResult plainSkill = load(skillTool, "pdf-report");
    EXPECT_TRUE(plainSkill.output().endsWith("</skill_content>"));
}

TEST_F(SkillToolTest, TheFileSampleHoldsAtMostTenFilesBesideSkillMd) {
    const QString directory = path("skills/many");
    writeFile(directory + "/SKILL.md", "x");
    for (int i = 0; i < 12; ++i) writeFile(directory + QString("/f%1.txt").arg(i), "x");
    registry->systemSkills = {skillAt("many", directory)};
    SkillTool skillTool = tool();
    const QString output = load(skillTool, "many").output();
    EXPECT_EQ(output.count("<file>skill://many/f"), 10);
    EXPECT_FALSE(output.contains("SKILL.md</file>"));

    registry->systemSkills = {skillAt("empty", path("skills/missing"))};
    EXPECT_TRUE(load(skillTool, "empty").output().contains("<skill_files>\n\n</skill_files>"));
}

TEST_F(SkillToolTest, ActivationContextsAreDisposedOnSuccessAndFailure) {
    auto root = std::make_shared<FakeActivationContext>("session-1");
    auto manager = std::make_shared<FakeSkillActivationManager>();
    SkillTool::Dependencies deps;
    deps.activationManager = manager;
    SkillTool activated = tool(deps);
    activated.rootActivationContext = root;
    EXPECT_FALSE(load(activated, "triage").isError());
    ASSERT_EQ(manager->created.size(), 1);
    EXPECT_EQ(manager->activatedUrns, QStringList{"urn:drisk:skill:local:triage@0.0.0"});
    EXPECT_EQ(manager->parents.value(0), root);
    EXPECT_EQ(manager->created[0]->disposeCount, 1);

    SkillInfo needsKb = skill("kb-skill");
    needsKb.requirements = {"kb.guide"};
    registry->systemSkills = {needsKb};
    auto provider = std::make_shared<FakeKbContextProvider>();
    provider->fail = true;
    deps.kbContextProvider = provider;
    SkillTool failing = tool(deps);
    SkillEventLog log;
    const ToolExecutionResult failed = load(failing, "kb-skill");
    EXPECT_EQ(failed.title(), "Skill Load Failed");
    EXPECT_EQ(failed.output(), "Failed to load skill: knowledge base unreadable");
    EXPECT_TRUE(failed.isError());
    ASSERT_EQ(manager->created.size(), 2);
    EXPECT_EQ(manager->created[1]->disposeCount, 1);
    EXPECT_EQ(log.events, (QStringList{"SkillStartEvent:kb-skill", "SkillErrorEvent:kb-skill"}));

    registry->systemSkills = {skill("triage")};
    SkillTool::Dependencies fallbackDeps;
    fallbackDeps.negotiationRegistry = registry;
    SkillTool fallback = tool(fallbackDeps);
    fallback.rootActivationContext = root;
    EXPECT_FALSE(load(fallback, "triage").isError());
    ASSERT_EQ(root->children.size(), 1);
    EXPECT_EQ(root->children[0]->disposeCount, 1);
    EXPECT_EQ(root->disposeCount, 0);
}

TEST_F(SkillToolTest, KnowledgeBaseBlocksComeFromTheProviderElseTheNegotiator) {
    SkillInfo kbSkill = skill("kb-skill");
    kbSkill.requirements = {"capability.kb.guide", "tool.x"};
    registry->systemSkills = {kbSkill, skill("plain")};

    auto provider = std::make_shared<FakeKbContextProvider>();
    provider->block = "<knowledge_base>\nP\n</knowledge_base>";
    SkillTool::Dependencies deps;
    deps.kbContextProvider = provider;
    SkillTool withProvider = tool(deps);
    EXPECT_TRUE(load(withProvider, "kb-skill")
                    .output()
                    .endsWith("</skill_content>\n<knowledge_base>\nP\n</knowledge_base>"));
    EXPECT_EQ(provider->requests, (QList<QList<QString>>{{"capability.kb.guide", "tool.x"}}));
    EXPECT_TRUE(load(withProvider, "plain").output().endsWith("</skill_content>"));
    EXPECT_EQ(provider->requests.size(), 1) << "a skill without requirements asks for nothing";

    writeFile(path("kb/guide/b.md"), "second");
    writeFile(path("kb/guide/a.md"), "  first  ");
    writeFile(path("kb/guide/note.txt"), "ignored");
    auto guide = std::make_shared<velmora::KbResource>(
        models::ResourceUrn::parse("urn:drisk:kb:local:guide@1.0.0"), models::ResourceOrigin{},
        models::ResourceManifest{}, models::ResourceMetadata{}, "guide-1", path("kb/guide"),
        velmora::KbContentType::guide);
    auto negotiator = std::make_shared<FakeCapabilityNegotiator>(registry);
    negotiator->providers = {{"kb.guide", guide}};
    SkillTool::Dependencies legacyDeps;
    legacyDeps.negotiator = negotiator;
    SkillTool legacy = tool(legacyDeps);
    EXPECT_TRUE(load(legacy, "kb-skill")
                    .output()
                    .endsWith("</skill_content>\n\n\n<knowledge_base>\n<kb id=\"guide-1\">\n"
                              "first  \n\nsecond\n</kb>\n</knowledge_base>"));
    EXPECT_EQ(negotiator->requests, (QList<QList<QString>>{{"kb.guide"}}));
}

TEST_F(SkillToolTest, AnUnavailableSkillFailsValidationBeforeAnyEvent) {
    SkillTool skillTool = tool();
    SkillEventLog log;
    const ToolExecutionResult result =
        runTask(skillTool.execute(Json{{"name", "ghost"}}, ToolContext{}));
    EXPECT_EQ(result.title(), "Validation Error");
    EXPECT_TRUE(log.events.isEmpty());
}

}  // namespace
