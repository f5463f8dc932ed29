#include "velmora/core/agent/agent_loader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "framework/core/errors.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "velmora/core/plugin/agent_component.h"

namespace {

using framework::Json;
using velmora::AgentLoader;
using velmora::AgentMode;

std::optional<velmora::VelmicAgent> fromJsonText(const char* text) {
    return AgentLoader::parseJson(QByteArray(text), QStringLiteral("test.json"));
}

class AgentLoaderTest : public testing_support::TempDirTest {
protected:
    QString write(const QString& relative, const QByteArray& bytes) {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }
};

TEST(AgentDefinitionTest, IdAndNameComeFromTheirCandidateKeys) {
    auto agent = fromJsonText(R"({"agentName": "Shown", "name": "key", "agentId": "ignored"})");
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->id, QStringLiteral("key"));
    EXPECT_EQ(agent->name, QStringLiteral("Shown"));

    agent = fromJsonText(R"({"agentId": "a1", "name": "Alpha"})");
    EXPECT_EQ(agent->id, QStringLiteral("a1"));
    EXPECT_EQ(agent->name, QStringLiteral("Alpha"));

    agent = fromJsonText(R"({"name": "solo"})");
    EXPECT_EQ(agent->id, QStringLiteral("solo"));
    EXPECT_EQ(agent->name, QStringLiteral("solo"));

    agent = fromJsonText("{}");
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->id, QString());
    EXPECT_EQ(agent->name, QString());
    EXPECT_EQ(agent->tools, (QList<QString>{QStringLiteral("read_file"),
                                            QStringLiteral("write_file"), QStringLiteral("bash")}));
    EXPECT_EQ(agent->model, QStringLiteral("sonnet"));
    EXPECT_EQ(agent->mode, AgentMode::all);
    EXPECT_FALSE(agent->builtIn);
}

TEST(AgentDefinitionTest, ReadsEveryKeyOfAFullDefinition) {
    const auto agent = fromJsonText(R"({
        "id": "reviewer", "description": "Reviews", "tools": ["read_file", "grep"],
        "model": "haiku", "color": "#3B82F6", "systemPrompt": "Be brief", "maxTokens": 1024,
        "temperature": 1, "topP": 0.9, "steps": 4, "mode": "subagent", "hidden": true,
        "keywords": ["review"], "options": {"k": [1, 2]},
        "permission": {"read": "allow", "write": {"*.md": "ask"}},
        "output": {"format": "JSON", "schemaId": "s1", "strict": true},
        "capabilityProfiles": {"look": ["grep"], "edit": ["grep", "edit_file"], "bad": "grep"}})");
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->description, QStringLiteral("Reviews"));
    EXPECT_EQ(agent->model, QStringLiteral("haiku"));
    EXPECT_EQ(agent->color, QStringLiteral("#3B82F6"));
    EXPECT_EQ(agent->maxTokens, 1024);
    EXPECT_EQ(agent->temperature, 1.0);
    EXPECT_EQ(agent->topP, 0.9);
    EXPECT_EQ(agent->steps, 4);
    EXPECT_EQ(agent->mode, AgentMode::subagent);
    EXPECT_TRUE(agent->hidden);
    EXPECT_EQ(agent->options, Json({{"k", {1, 2}}}));
    ASSERT_TRUE(agent->permission);
    EXPECT_EQ(agent->permission->toMap(), Json({{"read", "allow"}, {"write", {{"*.md", "ask"}}}}));
    ASSERT_TRUE(agent->outputContract);
    EXPECT_EQ(agent->outputContract->format, velmora::ScenarioOutputFormat::json);
    EXPECT_EQ(agent->outputContract->schemaId, QStringLiteral("s1"));
    EXPECT_TRUE(agent->outputContract->strict);
    // A profile naming a tool the agent lacks is left out whole, as is one that is no list.
    EXPECT_EQ(agent->capabilityProfiles.keys(), QList<QString>{QStringLiteral("look")});
}

TEST(AgentDefinitionTest, AValueOfTheWrongKindGivesNoAgentAndAWarning) {
    const char* cases[] = {
        R"({"id": 5})",
        R"({"tools": "read_file"})",
        R"({"tools": ["a", 1]})",
        R"({"hidden": "true"})",
        R"({"maxTokens": 4096.0})",
        R"({"mode": 1})",
        R"({"permission": {"read": "sometimes"}})",
    };
    for (const char* text : cases) {
        testing_support::LogCapture log;
        EXPECT_FALSE(fromJsonText(text)) << text;
        EXPECT_TRUE(log.contains(QStringLiteral("Failed to parse agent from test.json:"))) << text;
    }
}

TEST(AgentDefinitionTest, ModeNamesAreExactForFilesButNotForComponents) {
    EXPECT_EQ(fromJsonText(R"({"mode": "Primary"})")->mode, AgentMode::all);
    EXPECT_EQ(fromJsonText(R"({"mode": "inline"})")->mode, AgentMode::inline_);
    velmora::AgentComponent component;
    component.name = QStringLiteral("plug");
    component.mode = QStringLiteral("Primary");
    component.content = QStringLiteral("Body");
    const auto agent = component.toAgent();
    EXPECT_EQ(agent.mode, AgentMode::primary);
    EXPECT_EQ(agent.id, QStringLiteral("plug"));
    EXPECT_EQ(agent.systemPrompt, QStringLiteral("Body"));
    EXPECT_EQ(agent.model, QStringLiteral("sonnet"));
    EXPECT_EQ(agent.toString(),
              QStringLiteral("VelmicAgent(id: plug, name: plug, model: sonnet, tools: 0)"));
}

TEST(AgentMarkdownTest, BodyIsTheSystemPromptAndFrontMatterIsTypedYaml) {
    const auto agent = AgentLoader::parseMarkdown(
        QStringLiteral("---\nname: writer\nsystemPrompt: replaced\ntools:\n  - read_file\n"
                       "maxTokens: 512\ntemperature: 0.2\nkeywords: [写作, draft]\n---\n\n"
                       "  You write.\n\n"),
        QStringLiteral("writer.md"));
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->id, QStringLiteral("writer"));
    EXPECT_EQ(agent->systemPrompt, QStringLiteral("You write."));
    EXPECT_EQ(agent->tools, QList<QString>{QStringLiteral("read_file")});
    EXPECT_EQ(agent->maxTokens, 512);
    EXPECT_EQ(agent->temperature, 0.2);
    EXPECT_EQ(agent->keywords, (QList<QString>{QStringLiteral("写作"), QStringLiteral("draft")}));
}

TEST(AgentMarkdownTest, CommaSeparatedToolsOrQuotedFlagsGiveNoAgent) {
    testing_support::LogCapture log;
    EXPECT_FALSE(AgentLoader::parseMarkdown(QStringLiteral("---\nname: a\ntools: a, b\n---\nx"),
                                            QStringLiteral("a.md")));
    EXPECT_FALSE(AgentLoader::parseMarkdown(
        QStringLiteral("---\nname: a\nhidden: \"true\"\n---\nx"), QStringLiteral("a.md")));
    EXPECT_TRUE(AgentLoader::parseMarkdown(QStringLiteral("---\nname: a\nhidden: true\n---\nx"),
                                           QStringLiteral("a.md"))
                    ->hidden);
}

TEST_F(AgentLoaderTest, FileErrorsNameTheFile) {
    const QString crlf = write(QStringLiteral("crlf.md"), "---\r\nname: a\r\n---\r\nbody\r\n");
    try {
        AgentLoader::loadFromMarkdownFile(crlf);
        FAIL() << "no error";
    } catch (const framework::IoError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Failed to load Markdown file ") + crlf +
                      QStringLiteral(": Invalid markdown format: missing frontmatter"));
    }
    const QString list = write(QStringLiteral("list.md"), "---\n- a\n- b\n---\nbody");
    EXPECT_THROW(AgentLoader::loadFromMarkdownFile(list), framework::IoError);
    const QString array = write(QStringLiteral("array.json"), "[1]");
    EXPECT_THROW(AgentLoader::loadFromJsonFile(array), framework::IoError);
    const QString broken = write(QStringLiteral("broken.json"), "{");
    EXPECT_THROW(AgentLoader::loadFromJsonFile(broken), framework::IoError);
    EXPECT_FALSE(AgentLoader::loadFromJsonFile(path(QStringLiteral("missing.json"))));
    EXPECT_FALSE(AgentLoader::loadFromMarkdownFile(path(QStringLiteral("missing.md"))));
}

TEST_F(AgentLoaderTest, DirectoryGivesJsonAgentsThenMarkdownAgentsAndSkipsBadFiles) {
    write(QStringLiteral("b.md"), "---\nname: md-b\n---\nB");
    write(QStringLiteral("nested/deep/a.md"), "---\nname: md-a\n---\nA");
    write(QStringLiteral("z.json"), R"({"id": "json-z"})");
    write(QStringLiteral("nested/y.json"), R"({"id": "json-y"})");
    write(QStringLiteral("bad.json"), "{not json");
    write(QStringLiteral("wrong.json"), R"({"id": 3})");
    write(QStringLiteral("UPPER.JSON"), R"({"id": "upper"})");
    write(QStringLiteral("Upper.MD"), "---\nname: upper-md\n---\nU");
    write(QStringLiteral("notes.txt"), "---\nname: txt\n---\nT");
    QFile::link(path(QStringLiteral("z.json")), path(QStringLiteral("link.json")));

    testing_support::LogCapture log;
    const auto agents = testing_support::runTask(AgentLoader::loadFromDirectory(path()));
    QList<QString> ids;
    for (const auto& agent : agents) ids.append(agent.id);
    EXPECT_EQ(ids, (QList<QString>{QStringLiteral("json-y"), QStringLiteral("json-z"),
                                   QStringLiteral("md-b"), QStringLiteral("md-a")}));
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to load ") + path(QStringLiteral("bad.json"))));
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to parse agent from ") +
                             path(QStringLiteral("wrong.json"))));
    EXPECT_TRUE(testing_support::runTask(AgentLoader::loadFromDirectory(path("none"))).isEmpty());
}

}  // namespace
