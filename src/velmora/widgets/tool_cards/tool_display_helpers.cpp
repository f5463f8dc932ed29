#include "velmora/widgets/tool_cards/tool_display_helpers.h"

#include <QLatin1StringView>

#include "framework/theme/theme_tokens.h"
#include "framework/utils/text_cut.h"

namespace velmora {

namespace {

struct KnownTool {
    QLatin1StringView id;
    const char* displayName;  // UTF-8
    QLatin1StringView icon;
};

constexpr KnownTool kKnownTools[] = {
    {QLatin1StringView("read_file"), "读取文件", QLatin1StringView("description")},
    {QLatin1StringView("write_file"), "写入文件", QLatin1StringView("create")},
    {QLatin1StringView("edit_file"), "编辑文件", QLatin1StringView("edit")},
    {QLatin1StringView("multiedit"), "批量编辑", QLatin1StringView("edit")},
    {QLatin1StringView("search_replace"), "查找替换", QLatin1StringView("edit")},
    {QLatin1StringView("glob"), "查找文件", QLatin1StringView("folder_open")},
    {QLatin1StringView("grep"), "搜索内容", QLatin1StringView("manage_search")},
    {QLatin1StringView("bash"), "执行命令", QLatin1StringView("terminal")},
    {QLatin1StringView("git_commit"), "提交更改", QLatin1StringView("commit")},
    {QLatin1StringView("git_diff"), "查看差异", QLatin1StringView("difference")},
    {QLatin1StringView("webfetch"), "获取网页", QLatin1StringView("language")},
    {QLatin1StringView("websearch"), "网络搜索", QLatin1StringView("travel_explore")},
    {QLatin1StringView("skill"), "加载专长", QLatin1StringView("auto_fix_high")},
    {QLatin1StringView("task"), "子任务", QLatin1StringView("smart_toy")},
    {QLatin1StringView("todoread"), "查看待办", QLatin1StringView("checklist")},
    {QLatin1StringView("todowrite"), "更新待办", QLatin1StringView("checklist")},
    {QLatin1StringView("question"), "询问用户", QLatin1StringView("help_outline")},
    {QLatin1StringView("zareve_search_sources"), "检索资料来源",
     QLatin1StringView("travel_explore")},
    {QLatin1StringView("zareve_fetch_source"), "冻结资料来源", QLatin1StringView("inventory_2")},
    {QLatin1StringView("zareve_extract_evidence"), "提取证据文本", QLatin1StringView("article")},
    {QLatin1StringView("zareve_record_production_page"), "记录本页筛选",
     QLatin1StringView("playlist_add_check_circle")},
    {QLatin1StringView("zareve_validate_draft"), "校验资料草稿", QLatin1StringView("fact_check")},
    {QLatin1StringView("deliver_zareve_draft"), "准备本地草稿", QLatin1StringView("note_add")},
    {QLatin1StringView("zareve_run_pipeline"), "启动本地整理",
     QLatin1StringView("motion_photos_auto")},
    {QLatin1StringView("zareve_get_job"), "查看整理进度", QLatin1StringView("query_stats")},
    // The application's own tools keep the wrench of an unnamed tool.
    {QLatin1StringView("memory"), "更新记忆", QLatin1StringView("build")},
    {QLatin1StringView("skill_manage"), "管理专长", QLatin1StringView("build")},
    {QLatin1StringView("session_search"), "搜索聊天记录", QLatin1StringView("build")},
    {QLatin1StringView("search_and_replace"), "查找替换", QLatin1StringView("build")},
    {QLatin1StringView("read_transcript"), "读取转写文本", QLatin1StringView("build")},
    {QLatin1StringView("read_document_baseline"), "读取文档原文", QLatin1StringView("build")},
    {QLatin1StringView("scholar_dataset_profile"), "分析数据集", QLatin1StringView("build")},
    {QLatin1StringView("deliver_scholar_artifact"), "交付研究草稿", QLatin1StringView("build")},
    {QLatin1StringView("assemble_creative_spec"), "组装表单", QLatin1StringView("build")},
    {QLatin1StringView("validate_creative_spec"), "校验表单", QLatin1StringView("build")},
    {QLatin1StringView("render_creative_artifact"), "生成表单草稿", QLatin1StringView("build")},
};

const KnownTool* knownTool(const QString& toolId) {
    for (const KnownTool& tool : kKnownTools) {
        if (toolId == tool.id) return &tool;
    }
    return nullptr;
}

// The argument's value when it is a text, else the empty text.
QString textArg(const framework::Json& args, const char* key) {
    if (!args.is_object()) return {};
    const auto it = args.find(key);
    if (it == args.end() || !it->is_string()) return {};
    return framework::json::utf8Text(it->get_ref<const std::string&>());
}

const framework::Json* arg(const framework::Json& args, const char* key) {
    if (!args.is_object()) return nullptr;
    const auto it = args.find(key);
    return it == args.end() ? nullptr : &*it;
}

QString quoted(const QString& text) { return u'"' + text + u'"'; }

QString multieditArgs(const framework::Json& args) {
    const framework::Json* edits = arg(args, "edits");
    if (!edits || !edits->is_array() || edits->empty()) return {};
    const QString path = textArg(edits->front(), "filePath");
    const auto count = qsizetype(edits->size());
    if (count == 1) return ToolDisplayHelpers::truncatePath(path, 55);
    return ToolDisplayHelpers::truncatePath(path, 40) + QStringLiteral(" +") +
           QString::number(count - 1);
}

QString productionPageArgs(const framework::Json& args) {
    const framework::Json* page = arg(args, "page");
    const framework::Json* accepted = arg(args, "accepted");
    const framework::Json* discovered = arg(args, "discovered");
    for (const framework::Json* value : {page, accepted, discovered}) {
        if (!value || !value->is_number_integer()) return {};
    }
    return QStringLiteral("第 %1 页 · 筛选 %2/%3 条")
        .arg(QString::fromStdString(page->dump()), QString::fromStdString(accepted->dump()),
             QString::fromStdString(discovered->dump()));
}

}  // namespace

QString ToolDisplayHelpers::displayName(const QString& toolId) {
    const KnownTool* tool = knownTool(toolId);
    return tool ? QString::fromUtf8(tool->displayName) : toolId;
}

QString ToolDisplayHelpers::argsDisplay(const QString& toolId, const framework::Json& args) {
    const auto text = [&](const char* key) { return textArg(args, key); };
    if (toolId == u"read_file" || toolId == u"write_file" || toolId == u"edit_file" ||
        toolId == u"search_replace") {
        return truncatePath(text("filePath"), 60);
    }
    if (toolId == u"multiedit") return multieditArgs(args);
    if (toolId == u"glob") return truncate(text("pattern"), 60);
    if (toolId == u"grep") {
        const QString path = text("path");
        if (path.isEmpty()) return quoted(truncate(text("pattern"), 50));
        return quoted(truncate(text("pattern"), 30)) + QStringLiteral(", ") +
               truncatePath(path, 25);
    }
    if (toolId == u"bash") return truncate(text("command"), 60);
    if (toolId == u"git_commit") return quoted(truncate(text("message"), 50));
    if (toolId == u"git_diff") return text("path");
    if (toolId == u"webfetch") return truncate(text("url"), 60);
    if (toolId == u"websearch") return quoted(truncate(text("query"), 50));
    if (toolId == u"skill") return text("name");
    if (toolId == u"task") {
        const QString type = text("subagent_type");
        if (type.isEmpty()) return truncate(text("prompt"), 55);
        return type + QStringLiteral(" › ") + truncate(text("prompt"), 40);
    }
    if (toolId == u"todowrite") {
        const framework::Json* todos = arg(args, "todos");
        if (!todos || !todos->is_array()) return {};
        return QString::number(todos->size()) + QStringLiteral(" 项");
    }
    if (toolId == u"question") return quoted(truncate(text("prompt"), 50));
    if (toolId == u"zareve_search_sources") {
        const QString query = text("query");
        if (query.isEmpty()) return {};
        return QStringLiteral("“") + truncate(query, 42) + QStringLiteral("”");
    }
    if (toolId == u"zareve_fetch_source") return truncate(text("hitId"), 48);
    if (toolId == u"zareve_record_production_page") return productionPageArgs(args);
    return {};
}

QString ToolDisplayHelpers::truncate(const QString& text, qsizetype limit) {
    if (text.size() <= limit) return text;
    return framework::cutText(text, limit) + QStringLiteral("…");
}

QString ToolDisplayHelpers::truncatePath(const QString& path, qsizetype limit) {
    if (path.isEmpty()) return {};
    QString slashed = path;
    slashed.replace(u'\\', u'/');
    if (slashed.size() <= limit) return slashed;
    qsizetype from = slashed.size() - std::max<qsizetype>(limit - 3, 0);
    if (from < slashed.size() && slashed[from].isLowSurrogate() &&
        slashed[from - 1].isHighSurrogate()) {
        ++from;
    }
    return QStringLiteral("...") + slashed.mid(from);
}

QString ToolDisplayHelpers::toolIcon(const QString& toolId) {
    const KnownTool* tool = knownTool(toolId);
    return tool ? QString(tool->icon) : QStringLiteral("build");
}

std::optional<QColor> ToolDisplayHelpers::toolIconColor(const QString& toolId,
                                                        const framework::ColorScheme& scheme) {
    if (toolId == u"skill") return QColor(0xAB, 0x47, 0xBC);
    if (toolId == u"task") return QColor(0x5C, 0x6B, 0xC0);
    if (toolId == u"write_file" || toolId == u"edit_file" || toolId == u"multiedit" ||
        toolId == u"search_replace") {
        return QColor(0xFB, 0x8C, 0x00);
    }
    if (toolId == u"bash") {
        QColor error = scheme.error;
        error.setAlphaF(0.85f);
        return error;
    }
    return std::nullopt;
}

}  // namespace velmora
