#include "velmora/widgets/tool_cards/tool_message_timeline_card_detail.h"

#include <gtest/gtest.h>

#include "support/print_to.h"
#include "velmora/records/chat_message.h"

namespace {

using framework::Json;
namespace v = velmora;

QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(ToolResultSummary, ByToolAndContent) {
    struct Row {
        const char* toolId;
        std::string content;
        std::string summary;
    };
    const std::string longLine(120, 'x');
    const std::vector<Row> rows = {
        {"bash", "", ""},
        {"bash", "  \n  out  \nmore", "out"},
        {"bash", "\n" + longLine, std::string(100, 'x') + "…"},
        {"grep", R"({"a":1,"b":2,"c":3,"d":4})", "已返回结构化结果（4 个字段）"},
        {"grep", R"({"a":1,"b":2})", "已返回结构化结果（2 个字段）"},
        {"glob", "{}", "已返回结构化结果"},
        {"glob", R"({"":1})", "已返回结构化结果"},
        {"glob", R"({"a":1,"a":2})", "已返回结构化结果（1 个字段）"},
        {"read_file", "[1, [2, 3], {\"x\": 4}]", "已返回 3 条结果"},
        {"read_file", "[1, 2", "已返回结构化结果"},
        {"read_file", "{not json", "已返回结构化结果"},
        {"read_file", R"(<file path="/a/b/notes.md" shown="120" total="300">text</file>)",
         "读取 120 行  ·  notes.md"},
        {"read_file", R"(<file path="notes.md">text</file>)", "notes.md"},
        {"read_file", "✅   image read successfully: a.png\nsize", "已读取图片：a.png\nsize"},
        {"read_file", "PDF read successfully: workspace://a.pdf", "已读取 PDF：workspace://a.pdf"},
        {"read_file", "File not found: /a.md\nDid you mean", "文件不存在：/a.md"},
        {"read_file", "plain\nsecond", "plain"},
        {"glob", "Found 3 files matching pattern: *.md  \na", "找到 3 个匹配 *.md 的文件"},
        {"glob", "Found 1 file matching pattern: %1\nSearch path: .", "找到 1 个匹配 %1 的文件"},
        {"glob", "No files found matching pattern: *.rs\n\nSearch path: .",
         "未找到匹配 *.rs 的文件"},
        {"grep", "✅ Grep search completed: 2 matches\nx", "找到 2 处匹配"},
        {"grep", "No matches found for pattern: x\nmore", "未找到匹配 x 的内容"},
        {"grep", "notes.md:3\n  Found 3 files matching pattern: x", "notes.md:3"},
        {"write_file", "✅ File written: /a.md (0.01KB)\nbytes", "已写入文件：/a.md (0.01KB)"},
        {"edit_file", "✅ File edited: /a.md\n  Changes: +1 -1", "已编辑文件：/a.md"},
        {"edit_file", "done ✅ File edited\nx", "done File edited"},
        {"multiedit", "✅ Prepared: 3 edits\nMultiEdit", "已准备修改：3 edits"},
        {"multiedit", "Dry-run completed:\n✅ Prepared: a.md", "试运行完成，未修改文件"},
        {"search_replace", "Found 2 files with matches:\n\na.md: 1 matches", "2 个文件有匹配"},
        {"search_replace", "No matches found for pattern: \"x\"", "未找到匹配 \"x\" 的内容"},
        {"bash", "Found 3 files matching pattern: x", "Found 3 files matching pattern: x"},
        {"search_replace", " \nreplaced 2\n", "replaced 2"},
        {"search_and_replace", "replaced 2\nx", "replaced 2"},
        {"git_commit", "No changes to commit\nclean", "没有可提交的更改"},
        {"git_commit", "No changes to commit. Working tree clean.", "没有可提交的更改"},
        {"git_commit", "✅ Commit created:\nabc123 msg\n\nStaged files: 1", "已创建提交"},
        {"git_diff", "l1\nl2\n\nl3\nl4\n \nl5\nl6\nl7\nl8", "8 行差异"},
        {"webfetch", "HTTP 200 https://x\n" + longLine, "HTTP 200 https://x"},
        {"skill", std::string(1023, 's'), "已加载 1023 B"},
        {"skill", std::string(1024, 's'), "已加载 1.0 KB"},
        {"skill", "<file>a</file><file>b</file>", "已加载 28 B · 2 个文件"},
        {"task", "agent answered\nmore", "agent answered"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.toolId) + ": " + r.content.substr(0, 60));
        EXPECT_EQ(v::_resultSummary(QString::fromStdString(r.content), u8(r.toolId), std::nullopt),
                  QString::fromStdString(r.summary));
    }
}

TEST(ToolResultSummary, KnowledgeLibraryTools) {
    struct Row {
        const char* toolId;
        const char* content;
        const char* title;
        const char* summary;
    };
    const std::vector<Row> rows = {
        {"zareve_record_production_page",
         R"({"acceptedCount":3,"pageCount":2,"nextAction":"nextPage"})", nullptr,
         "已筛选 2 页 · 已收录 3 条 · 继续下一页检索"},
        {"zareve_record_production_page",
         R"({"acceptedCount":3,"pageCount":2,"nextAction":"stopPageBudget"})", nullptr,
         "已筛选 2 页 · 已收录 3 条 · 等待下一步安排"},
        {"zareve_record_production_page", R"({"acceptedCount":3,"pageCount":2})", nullptr,
         "已筛选 2 页 · 已收录 3 条 · 等待下一步安排"},
        {"zareve_record_production_page", R"({"acceptedCount":3})", " 第二页 ", "第二页"},
        {"zareve_record_production_page", R"({"acceptedCount":3.0,"pageCount":2})", nullptr,
         R"({"acceptedCount":3.0,"pageCount":2})"},
        {"zareve_search_sources", R"({"providerId":"p","items":[]})", nullptr,
         "本页未找到匹配资料"},
        {"zareve_search_sources", R"({"items":[1,2]})", nullptr, "检索到 2 条候选资料"},
        {"zareve_fetch_source", R"({"availability":"metadata_only"})", nullptr, "已冻结来源元数据"},
        {"zareve_fetch_source", R"({"availability":"full"})", nullptr, "已冻结候选资料，等待整理"},
        {"zareve_extract_evidence", R"({"sourceId":"s","locator":"p3"})", nullptr,
         "已提取候选证据文本，等待人工审核"},
        {"zareve_validate_draft", R"({"valid":true})", nullptr, "草稿结构校验通过"},
        {"zareve_validate_draft", R"({"valid":false})", "  ", R"({"valid":false})"},
        {"zareve_run_pipeline", R"({"jobId":"j"})", nullptr, "本地资料整理任务已启动"},
        {"zareve_get_job", R"({"stage":"compose","status":"running"})", nullptr,
         "正在生成资料库草稿 · 执行中"},
        {"zareve_get_job", R"({"stage":"upload","status":"running"})", "进度", "进度"},
        {"zareve_get_job", R"({"stage":"export","status":"paused"})", nullptr,
         R"({"stage":"export","status":"paused"})"},
        {"deliver_zareve_draft",
         R"({"status":"continue_required","acceptedCount":4,"targetAccepted":10})", nullptr,
         "资料批次尚未完成 · 已收录 4/10 条，继续检索"},
        {"deliver_zareve_draft", R"({"status":"continue_required"})", nullptr,
         "资料来源尚未纳入本批次，继续检索后再生成草稿"},
        {"deliver_zareve_draft", R"({"status":"delivered","draftId":"d"})", nullptr,
         "资料草稿校验通过，已在本地打开"},
        {"deliver_zareve_draft", R"({"draftId":"d","baseRevision":1,"saved":false})", nullptr,
         "已打开未保存的本地草稿"},
        {"zareve_other", R"({"a":1,"b":2,"c":3,"d":4})", nullptr, R"({"a":1,"b":2,"c":3,"d":4})"},
        {"zareve_other", "{broken\nline two", "T", "T"},
        {"zareve_search_sources", "  \nfirst\nsecond", nullptr, "first"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.toolId) + ": " + r.content);
        const std::optional<QString> title =
            r.title ? std::optional<QString>(u8(r.title)) : std::nullopt;
        EXPECT_EQ(v::_resultSummary(u8(r.content), u8(r.toolId), title), u8(r.summary));
    }
    EXPECT_EQ(v::_zarevePipelineStage(Json("validate")), u8("正在校验资料"));
    EXPECT_EQ(v::_zarevePipelineStage(Json(3)), std::nullopt);
    EXPECT_EQ(v::_zarevePipelineStatus(Json("cancelled")), u8("已取消"));
    EXPECT_EQ(v::_zarevePipelineStatus(Json("done")), std::nullopt);
}

TEST(ToolResultSummary, JsonSummaryReadsOnlyTheTopLevel) {
    EXPECT_EQ(v::_jsonSummary("plain"), std::nullopt);
    EXPECT_EQ(v::_jsonSummary(""), std::nullopt);
    EXPECT_EQ(v::_jsonSummary("  []"), u8("已返回 0 条结果"));
    EXPECT_EQ(v::_jsonSummary(R"([[1,2],{"a":[3]},"x"])"), u8("已返回 3 条结果"));
    EXPECT_EQ(v::_jsonSummary(R"({"a":{"b":1,"c":2,"d":3,"e":4}})"),
              u8("已返回结构化结果（1 个字段）"));
    EXPECT_EQ(v::_jsonSummary(R"({"a":1} trailing)"), u8("已返回结构化结果"));
    const QString deep = QString(100000, u'[') + QString(100000, u']');
    EXPECT_EQ(v::_jsonSummary(deep), u8("已返回 1 条结果"));
    EXPECT_EQ(v::_firstLine("  \n \n"), QString());
    EXPECT_EQ(v::_firstLine(" a \nb"), u8("a"));
}

v::ChatMessage toolMessage(const QString& content) {
    v::ChatMessage m;
    m.role = QStringLiteral("tool");
    m.content = content;
    return m;
}

TEST(ToolNameInference, FromTheOutputText) {
    struct Row {
        const char* content;
        const char* toolId;
    };
    const std::vector<Row> rows = {
        {"Tool grep failed: boom", "grep"},
        {"Tool zareve_get_job failed: x\n<file path=\"a\">", "zareve_get_job"},
        {" Tool grep failed", "tool"},
        {R"({"draftId":"d","status":"x","acceptedCount":1,"pageCount":2})", "deliver_zareve_draft"},
        {R"({"draftId":"d","baseRevision":3})", "deliver_zareve_draft"},
        {R"({"acceptedCount":1,"pageCount":2})", "zareve_record_production_page"},
        {R"({"providerId":"p","items":[]})", "zareve_search_sources"},
        {R"({"providerId":"p","items":{}})", "tool"},
        {R"({"sourceId":"s","availability":"full"})", "zareve_fetch_source"},
        {R"({"valid":true,"draftId":"d"})", "zareve_validate_draft"},
        {R"({"valid":"true","draftId":"d"})", "tool"},
        {R"({"sourceId":"s","locator":"l"})", "tool"},
        {"  <file path=\"a.md\">", "read_file"},
        {"the PDF read successfully: a.pdf", "read_file"},
        {"Found 1 file matching pattern: *.md", "glob"},
        {"Found 12 files matching pattern: *", "glob"},
        {"Found files matching pattern:", "tool"},
        {"No files found matching pattern: x", "glob"},
        {"✅ Grep search completed", "grep"},
        {"No matches found for pattern: x", "grep"},
        {"✅ File written: a", "write_file"},
        {"✅ File edited: a", "edit_file"},
        {"✅ Prepared: 2", "multiedit"},
        {"applied by MultiEdit", "multiedit"},
        {"No changes to commit", "git_commit"},
        {"[main 1a2b3c] message", "git_commit"},
        {"[feature/x 0f] m", "git_commit"},
        {"[main XYZ] m", "tool"},
        {"diff --git a/x b/x", "git_diff"},
        {"WebSearch is not configured", "websearch"},
        {"Search failed: timeout", "websearch"},
        {"Permission denied: Cannot fetch URL x", "webfetch"},
        {"Failed to fetch URL: x", "webfetch"},
        {"HTTP 404 for https://x", "webfetch"},
        {"HTTP 404", "tool"},
        {"User answered: yes", "question"},
        {"Question: ok?", "question"},
        {"No todo items.", "todoread"},
        {"Todo List (2)", "todoread"},
        {R"( {"item_count":2})", "todoread"},
        {"Added todo item: x", "todowrite"},
        {"Cleared 3 todo items", "todowrite"},
        {"✅ Cleared 3 todo items", "tool"},
        {R"({"ordinary":1})", "tool"},
        {"", "tool"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.content);
        EXPECT_EQ(v::_inferToolName(toolMessage(u8(r.content))), u8(r.toolId));
    }
    EXPECT_EQ(v::_inferZareveToolName(u8("[1]")), std::nullopt);
    EXPECT_EQ(v::_inferZareveToolName(u8("{broken")), std::nullopt);
}

}  // namespace
