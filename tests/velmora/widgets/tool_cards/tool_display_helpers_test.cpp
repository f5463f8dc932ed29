#include "velmora/widgets/tool_cards/tool_display_helpers.h"

#include <gtest/gtest.h>

#include "framework/theme/theme_tokens.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using velmora::ToolDisplayHelpers;

TEST(ToolDisplayHelpers, NamesIconsAndColours) {
    struct Row {
        const char* id;
        const char* name;
        const char* icon;
    };
    const std::vector<Row> rows = {
        {"read_file", "读取文件", "description"},
        {"multiedit", "批量编辑", "edit"},
        {"search_replace", "查找替换", "edit"},
        {"bash", "执行命令", "terminal"},
        {"todowrite", "更新待办", "checklist"},
        {"zareve_get_job", "查看整理进度", "query_stats"},
        // The application's own tools are named and keep the wrench.
        {"search_and_replace", "查找替换", "build"},
        {"memory", "更新记忆", "build"},
        {"validate_creative_spec", "校验表单", "build"},
        {"scholar_dataset_profile", "分析数据集", "build"},
        {"zareve_unknown", "zareve_unknown", "build"},
        {"", "", "build"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(ToolDisplayHelpers::displayName(QString::fromUtf8(r.id)),
                  QString::fromUtf8(r.name));
        EXPECT_EQ(ToolDisplayHelpers::toolIcon(QString::fromUtf8(r.id)), QString::fromUtf8(r.icon));
    }
    framework::ColorScheme scheme;
    scheme.error = QColor(0xB3, 0x26, 0x1E);
    const auto colour = [&](const char* id) {
        return ToolDisplayHelpers::toolIconColor(QString::fromUtf8(id), scheme);
    };
    EXPECT_EQ(colour("skill"), QColor(0xAB, 0x47, 0xBC));
    EXPECT_EQ(colour("task"), QColor(0x5C, 0x6B, 0xC0));
    EXPECT_EQ(colour("write_file"), QColor(0xFB, 0x8C, 0x00));
    EXPECT_EQ(colour("search_replace"), QColor(0xFB, 0x8C, 0x00));
    EXPECT_EQ(colour("search_and_replace"), std::nullopt);
    EXPECT_EQ(colour("read_file"), std::nullopt);
    ASSERT_TRUE(colour("bash"));
    EXPECT_EQ(colour("bash")->rgb(), scheme.error.rgb());
    EXPECT_NEAR(colour("bash")->alphaF(), 0.85, 0.01);
    EXPECT_TRUE(ToolDisplayHelpers::isSkill("skill"));
    EXPECT_FALSE(ToolDisplayHelpers::isSkill("Skill"));
    EXPECT_TRUE(ToolDisplayHelpers::isTask("task"));
}

TEST(ToolDisplayHelpers, TruncationNeverSplitsASurrogatePair) {
    const auto cut = [](const QString& t, int limit) {
        return ToolDisplayHelpers::truncate(t, limit);
    };
    EXPECT_EQ(cut("abcde", 5), QStringLiteral("abcde"));
    EXPECT_EQ(cut("abcdef", 5), QStringLiteral("abcde…"));
    // "ab😀cd": the emoji takes units 2 and 3.
    const QString emoji = QStringLiteral("ab😀cd");
    EXPECT_EQ(cut(emoji, 3), QStringLiteral("ab…"));
    EXPECT_EQ(cut(emoji, 4), QStringLiteral("ab😀…"));
    EXPECT_EQ(cut(emoji, 2), QStringLiteral("ab…"));

    const auto path = [](const QString& p, int limit) {
        return ToolDisplayHelpers::truncatePath(p, limit);
    };
    EXPECT_EQ(path("", 10), QString());
    EXPECT_EQ(path(R"(C:\a\b.txt)", 20), QStringLiteral("C:/a/b.txt"));
    EXPECT_EQ(path(R"(C:\Users\me\projects\notes.md)", 15), QStringLiteral("...cts/notes.md"));
    EXPECT_EQ(path(R"(C:\Users\me\projects\notes.md)", 15).size(), 15);
    EXPECT_EQ(path(QStringLiteral("dir/😀x.md"), 7), QStringLiteral("...x.md"));
    EXPECT_EQ(path(QStringLiteral("dir/😀x.md"), 8), QStringLiteral("...x.md"))
        << "a tail that would start on a low surrogate starts after the pair";
    EXPECT_EQ(path(QStringLiteral("dir/😀x.md"), 9), QStringLiteral("...😀x.md"));
}

TEST(ToolDisplayHelpers, ArgumentTexts) {
    struct Row {
        const char* id;
        const char* args;
        const char* text;
    };
    const std::string longPath = "/" + std::string(70, 'p') + "/file.cpp";
    const std::vector<Row> rows = {
        {"read_file", R"({"filePath":"C:\\src\\a.cpp"})", "C:/src/a.cpp"},
        {"read_file", R"({"filePath":3})", ""},
        {"edit_file", nullptr, ""},
        {"multiedit", R"({"edits":[{"filePath":"/a/b.cpp"}]})", "/a/b.cpp"},
        {"multiedit", R"({"edits":[{"filePath":"/a/b.cpp"},{},{}]})", "/a/b.cpp +2"},
        {"multiedit", R"({"edits":["x",{}]})", " +1"},
        {"multiedit", R"({"edits":[]})", ""},
        {"multiedit", R"({"edits":{}})", ""},
        {"glob", R"({"pattern":"**/*.md"})", "**/*.md"},
        {"grep", R"({"pattern":"TODO"})", "\"TODO\""},
        {"grep", R"({"pattern":"TODO","path":"src"})", "\"TODO\", src"},
        {"bash", R"({"command":"ls -la"})", "ls -la"},
        {"git_commit", R"({"message":"fix"})", "\"fix\""},
        {"git_diff", R"({"path":"a/b"})", "a/b"},
        {"webfetch", R"({"url":"https://x.org"})", "https://x.org"},
        {"websearch", R"({"query":"q"})", "\"q\""},
        {"skill", R"({"name":"pdf"})", "pdf"},
        {"task", R"({"subagent_type":"explore","prompt":"find it"})", "explore › find it"},
        {"task", R"({"subagent_type":"","prompt":"find it"})", "find it"},
        {"todoread", R"({"x":1})", ""},
        {"todowrite", R"({"todos":[1,2,3]})", "3 项"},
        {"todowrite", R"({"todos":"x"})", ""},
        {"question", R"({"prompt":"ok?"})", "\"ok?\""},
        {"zareve_search_sources", R"({"query":"depression"})", "“depression”"},
        {"zareve_search_sources", R"({"query":""})", ""},
        {"zareve_fetch_source", R"({"hitId":"h1"})", "h1"},
        {"zareve_record_production_page", R"({"page":2,"accepted":3,"discovered":10})",
         "第 2 页 · 筛选 3/10 条"},
        {"zareve_record_production_page", R"({"page":2.0,"accepted":3,"discovered":10})", ""},
        {"zareve_validate_draft", R"({"draftId":"d"})", ""},
        {"search_and_replace", R"({"filePath":"a"})", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.id) + " " + (r.args ? r.args : "null"));
        const Json args = r.args ? Json::parse(r.args) : Json();
        EXPECT_EQ(ToolDisplayHelpers::argsDisplay(QString::fromUtf8(r.id), args),
                  QString::fromUtf8(r.text));
    }
    const QString cut = ToolDisplayHelpers::argsDisplay("read_file", Json{{"filePath", longPath}});
    EXPECT_EQ(cut.size(), 60);
    EXPECT_TRUE(cut.startsWith(u"...") && cut.endsWith(u"/file.cpp"));
    const Json threeEdits = {{"edits", Json::array({{{"filePath", longPath}}, 1, 2})}};
    EXPECT_EQ(ToolDisplayHelpers::argsDisplay("multiedit", threeEdits).size(), 40 + 3);
    const Json oneEdit = {{"edits", Json::array({{{"filePath", longPath}}})}};
    EXPECT_EQ(ToolDisplayHelpers::argsDisplay("multiedit", oneEdit).size(), 55);
    const Json grep = {{"pattern", std::string(60, 'x')}};
    EXPECT_EQ(ToolDisplayHelpers::argsDisplay("grep", grep),
              u'"' + QString(50, u'x') + QStringLiteral("…\""));
    const Json grepPath = {{"pattern", std::string(60, 'x')}, {"path", longPath}};
    EXPECT_EQ(ToolDisplayHelpers::argsDisplay("grep", grepPath).size(), 1 + 31 + 3 + 25);
}

}  // namespace
