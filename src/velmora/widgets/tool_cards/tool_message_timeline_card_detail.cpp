#include "velmora/widgets/tool_cards/tool_message_timeline_card_detail.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <string>

#include "framework/core/json/json_top_level.h"
#include "velmora/records/chat_message.h"
#include "velmora/widgets/tool_cards/tool_display_helpers.h"

namespace velmora {

namespace json = framework::json;
using framework::Json;

namespace {

// The text before the first "\n", untrimmed.
QString firstLineAsIs(const QString& text) {
    const qsizetype newline = text.indexOf(u'\n');
    return newline < 0 ? text : text.left(newline);
}

QString withoutFirst(QString text, const QString& part) {
    const qsizetype at = text.indexOf(part);
    if (at >= 0) text.remove(at, part.size());
    return text;
}

// The text from its first character that is not white space; a view, never a copy.
QStringView withoutLeadingWhiteSpace(QStringView text) {
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace()) ++at;
    return text.mid(at);
}

bool startsJson(const QString& text, QChar open) {
    return withoutLeadingWhiteSpace(text).startsWith(open);
}

std::optional<Json> decodedObject(const QString& text) {
    std::optional<Json> decoded = json::tryParse(text.toUtf8());
    if (!decoded || !decoded->is_object()) return std::nullopt;
    return decoded;
}

const Json* member(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool isInteger(const Json* value) { return value && value->is_number_integer(); }
bool isText(const Json* value) { return value && value->is_string(); }
QString textOf(const Json* value) {
    return isText(value) ? framework::json::utf8Text(value->get_ref<const std::string&>())
                         : QString();
}
QString integerText(const Json* value) { return QString::fromStdString(value->dump()); }

std::optional<QString> tableText(const Json& value,
                                 std::initializer_list<std::pair<const char*, const char*>> rows) {
    if (!value.is_string()) return std::nullopt;
    const std::string& name = value.get_ref<const std::string&>();
    for (const auto& [key, text] : rows) {
        if (name == key) return QString::fromUtf8(text);
    }
    return std::nullopt;
}

std::optional<QString> productionPageSummary(const Json& m) {
    const Json* accepted = member(m, "acceptedCount");
    const Json* pages = member(m, "pageCount");
    if (!isInteger(accepted) || !isInteger(pages)) return std::nullopt;
    const QString action = textOf(member(m, "nextAction"));
    QString next = QStringLiteral("等待下一步安排");
    if (action == u"nextPage") next = QStringLiteral("继续下一页检索");
    if (action == u"switchQuery") next = QStringLiteral("需要调整检索词");
    if (action == u"switchProvider") next = QStringLiteral("需要切换资料来源");
    if (action == u"stopSatisfied") next = QStringLiteral("资料目标已满足");
    return QStringLiteral("已筛选 %1 页 · 已收录 %2 条 · %3")
        .arg(integerText(pages), integerText(accepted), next);
}

std::optional<QString> deliverySummary(const Json& m) {
    const QString status = textOf(member(m, "status"));
    if (status == u"continue_required") {
        const Json* accepted = member(m, "acceptedCount");
        const Json* target = member(m, "targetAccepted");
        if (isInteger(accepted) && isInteger(target)) {
            return QStringLiteral("资料批次尚未完成 · 已收录 %1/%2 条，继续检索")
                .arg(integerText(accepted), integerText(target));
        }
        return QStringLiteral("资料来源尚未纳入本批次，继续检索后再生成草稿");
    }
    if (!isText(member(m, "draftId"))) return std::nullopt;
    return status == u"delivered" ? QStringLiteral("资料草稿校验通过，已在本地打开")
                                  : QStringLiteral("已打开未保存的本地草稿");
}

std::optional<QString> zareveRule(const Json& m, const QString& toolId) {
    if (toolId == u"zareve_record_production_page") return productionPageSummary(m);
    if (toolId == u"zareve_search_sources") {
        const Json* items = member(m, "items");
        if (!items || !items->is_array()) return std::nullopt;
        if (items->empty()) return QStringLiteral("本页未找到匹配资料");
        return QStringLiteral("检索到 %1 条候选资料").arg(items->size());
    }
    if (toolId == u"zareve_fetch_source") {
        const Json* availability = member(m, "availability");
        if (!isText(availability)) return std::nullopt;
        return textOf(availability) == u"metadata_only"
                   ? QStringLiteral("已冻结来源元数据")
                   : QStringLiteral("已冻结候选资料，等待整理");
    }
    if (toolId == u"zareve_extract_evidence") {
        if (!isText(member(m, "sourceId")) || !isText(member(m, "locator"))) return std::nullopt;
        return QStringLiteral("已提取候选证据文本，等待人工审核");
    }
    if (toolId == u"zareve_validate_draft") {
        const Json* valid = member(m, "valid");
        if (!valid || *valid != true) return std::nullopt;
        return QStringLiteral("草稿结构校验通过");
    }
    if (toolId == u"zareve_run_pipeline") {
        if (!isText(member(m, "jobId"))) return std::nullopt;
        return QStringLiteral("本地资料整理任务已启动");
    }
    if (toolId == u"zareve_get_job") {
        const Json* stage = member(m, "stage");
        const Json* status = member(m, "status");
        if (!stage || !status) return std::nullopt;
        const auto stageText = _zarevePipelineStage(*stage);
        const auto statusText = _zarevePipelineStatus(*status);
        if (!stageText || !statusText) return std::nullopt;
        return *stageText + QStringLiteral(" · ") + *statusText;
    }
    if (toolId == u"deliver_zareve_draft") return deliverySummary(m);
    return std::nullopt;
}

QString readFileSummary(const QString& t) {
    static const QRegularExpression pathTag(QStringLiteral(R"re(<file path="([^"]+)")re"));
    static const QRegularExpression shownCount(QStringLiteral(R"re(shown="(\d+)")re"));
    const QRegularExpressionMatch path = pathTag.match(t);
    if (path.hasMatch()) {
        const QString captured = path.captured(1);
        const QString baseName = captured.mid(captured.lastIndexOf(u'/') + 1);
        const QRegularExpressionMatch shown = shownCount.match(t);
        if (!shown.hasMatch()) return baseName;
        return QStringLiteral("读取 ") + shown.captured(1) + QStringLiteral(" 行  ·  ") + baseName;
    }
    if (t.contains(u"read successfully:")) {
        return t.startsWith(u"✅") ? withoutLeadingWhiteSpace(QStringView(t).mid(1)).toString() : t;
    }
    return _firstLine(t);
}

// The built-in tools' own first lines, as the timeline shows them; the model keeps reading the
// tool's text. Captured parts fill %1, %2 in order.
struct ShownLine {
    std::array<const char*, 3> tools;  // unused places are null
    const char* pattern;
    const char* text;  // UTF-8
};

QString shownInChinese(const QString& line, const QString& toolId) {
    static const ShownLine rules[] = {
        {{"glob"}, R"(Found (\d+) files? matching pattern: (.*))", "找到 %1 个匹配 %2 的文件"},
        {{"glob"}, R"(No files found matching pattern: (.*))", "未找到匹配 %1 的文件"},
        {{"grep"}, R"(Grep search completed: (\d+) match(?:es)?\b.*)", "找到 %1 处匹配"},
        {{"grep", "search_replace", "search_and_replace"},
         R"(No matches found for pattern: (.*))",
         "未找到匹配 %1 的内容"},
        {{"search_replace", "search_and_replace"},
         R"(Found (\d+) files? with matches:)",
         "%1 个文件有匹配"},
        {{"write_file"}, R"(File written: (.*))", "已写入文件：%1"},
        {{"edit_file"}, R"(File edited: (.*))", "已编辑文件：%1"},
        {{"read_file", "edit_file"}, R"(File not found: (.*))", "文件不存在：%1"},
        {{"read_file"}, R"((?i)image read successfully: (.*))", "已读取图片：%1"},
        {{"read_file"}, R"(PDF read successfully: (.*))", "已读取 PDF：%1"},
        {{"multiedit"}, R"(Prepared: (.*))", "已准备修改：%1"},
        {{"multiedit"}, R"(Dry-run completed:)", "试运行完成，未修改文件"},
        {{"multiedit"}, R"(Multi-edit failed: (.*))", "批量编辑失败：%1"},
        {{"git_commit"}, R"(No changes to commit\b.*)", "没有可提交的更改"},
        {{"git_commit"}, R"(Commit created:)", "已创建提交"},
        {{"git_commit"}, R"(Git commit failed: (.*))", "提交失败：%1"},
    };
    for (const ShownLine& rule : rules) {
        const auto forTool = [&](const char* id) { return id && toolId == QLatin1String(id); };
        if (std::none_of(rule.tools.begin(), rule.tools.end(), forTool)) continue;
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(rule.pattern),
                                         QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = pattern.match(withoutLeadingWhiteSpace(
            QStringView(line).mid(line.startsWith(QStringLiteral("✅")) ? 1 : 0)));
        if (!match.hasMatch()) continue;
        // One pass over the placeholders, so a captured "%1" stays as typed.
        const QString text = QString::fromUtf8(rule.text);
        switch (match.lastCapturedIndex()) {
            case 0:
                return text;
            case 1:
                return text.arg(match.captured(1).trimmed());
            default:
                return text.arg(match.captured(1).trimmed(), match.captured(2).trimmed());
        }
    }
    return line;
}

QString byToolSummary(const QString& t, const QString& toolId) {
    const QString checkMark = QStringLiteral("✅ ");
    if (toolId == u"read_file") return readFileSummary(t);
    if (toolId == u"glob") {
        if (t.startsWith(u"Found ") || t.startsWith(u"No files found")) return firstLineAsIs(t);
        return _firstLine(t);
    }
    if (toolId == u"grep") {
        if (t.startsWith(u"✅ Grep")) return firstLineAsIs(withoutFirst(t, checkMark));
        if (t.startsWith(u"No matches found")) return firstLineAsIs(t);
        return _firstLine(t);
    }
    if (toolId == u"write_file" || toolId == u"edit_file") {
        return firstLineAsIs(withoutFirst(t, checkMark));
    }
    if (toolId == u"multiedit") return _firstLine(withoutFirst(t, checkMark));
    if (toolId == u"search_replace") return _firstLine(t);
    if (toolId == u"git_commit") {
        return t.startsWith(u"No changes to commit") ? firstLineAsIs(t) : _firstLine(t);
    }
    if (toolId == u"git_diff") {
        qsizetype lines = 0;
        for (const QStringView line : QStringView(t).split(u'\n')) {
            if (!line.trimmed().isEmpty()) ++lines;
        }
        return QString::number(lines) + QStringLiteral(" 行差异");
    }
    if (toolId == u"skill") return _skillResultSummary(t);
    return ToolDisplayHelpers::truncate(_firstLine(t), 100);
}

}  // namespace

QString _resultSummary(const QString& content, const QString& toolId,
                       const std::optional<QString>& title) {
    if (content.isEmpty()) return {};
    const QString t = content.trimmed();
    if (toolId.startsWith(u"zareve_") || toolId == u"deliver_zareve_draft") {
        return _zareveResultSummary(t, toolId, title);
    }
    if (const auto summary = _jsonSummary(t)) return *summary;
    return shownInChinese(byToolSummary(t, toolId), toolId);
}

QString _firstLine(const QString& text) {
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        if (!trimmed.isEmpty()) return trimmed.toString();
    }
    return text.trimmed();
}

std::optional<QString> _jsonSummary(const QString& text) {
    const bool object = startsJson(text, u'{');
    if (!object && !startsJson(text, u'[')) return std::nullopt;
    const std::optional<json::JsonTopLevel> top = json::scanTopLevel(text);
    // The user reads how much came back; the keys are the tool's own and stay in the details.
    if (!top) return QStringLiteral("已返回结构化结果");
    if (top->shape == json::JsonTopLevel::Shape::Array) {
        return QStringLiteral("已返回 %1 条结果").arg(top->items);
    }
    const QString joined = top->keys.mid(0, 3).join(QStringLiteral(", "));
    if (joined.isEmpty()) return QStringLiteral("已返回结构化结果");
    return QStringLiteral("已返回结构化结果（%1 个字段）").arg(top->keys.size());
}

QString _skillResultSummary(const QString& text) {
    if (text.isEmpty()) return {};
    const qsizetype length = text.size();
    const QString size =
        length < 1024 ? QString::number(length) + QStringLiteral(" B")
                      : QString::number(double(length) / 1024, 'f', 1) + QStringLiteral(" KB");
    const qsizetype files = text.count(QStringLiteral("<file>"));
    if (files == 0) return QStringLiteral("已加载 ") + size;
    return QStringLiteral("已加载 %1 · %2 个文件").arg(size).arg(files);
}

QString _zareveResultSummary(const QString& text, const QString& toolId,
                             const std::optional<QString>& title) {
    if (const std::optional<Json> m = decodedObject(text)) {
        if (auto summary = zareveRule(*m, toolId)) return *summary;
    }
    if (title && !title->trimmed().isEmpty()) return title->trimmed();
    return _firstLine(text);
}

std::optional<QString> _zarevePipelineStage(const Json& value) {
    return tableText(value, {{"source", "正在准备资料来源"},
                             {"extract", "正在提取候选文本"},
                             {"normalize", "正在规范化资料"},
                             {"validate", "正在校验资料"},
                             {"compose", "正在生成资料库草稿"},
                             {"export", "正在生成本地制品"}});
}

std::optional<QString> _zarevePipelineStatus(const Json& value) {
    return tableText(value, {{"queued", "等待执行"},
                             {"running", "执行中"},
                             {"succeeded", "已完成"},
                             {"failed", "未完成，请查看详情"},
                             {"cancelled", "已取消"}});
}

std::optional<QString> _inferZareveToolName(const QString& text) {
    if (!startsJson(text, u'{')) return std::nullopt;
    const std::optional<Json> m = decodedObject(text);
    if (!m) return std::nullopt;
    const auto has = [&](const char* key) { return m->contains(key); };
    if (has("draftId") && (has("status") || has("baseRevision"))) {
        return QStringLiteral("deliver_zareve_draft");
    }
    if (has("acceptedCount") && has("pageCount")) {
        return QStringLiteral("zareve_record_production_page");
    }
    const Json* items = member(*m, "items");
    if (has("providerId") && items && items->is_array()) {
        return QStringLiteral("zareve_search_sources");
    }
    if (has("sourceId") && has("availability")) return QStringLiteral("zareve_fetch_source");
    const Json* valid = member(*m, "valid");
    if (valid && *valid == true && has("draftId")) return QStringLiteral("zareve_validate_draft");
    return std::nullopt;
}

QString _inferToolName(const ChatMessage& message) {
    const QString& c = message.content;
    if (auto zareve = _inferZareveToolName(c)) return *zareve;
    static const QRegularExpression failed(QStringLiteral(R"(^Tool (\w+) failed)"));
    static const QRegularExpression mediaRead(
        QStringLiteral(R"((image|PDF|video|audio) read successfully:)"));
    static const QRegularExpression found(QStringLiteral(R"(^Found \d+ files? matching pattern:)"));
    static const QRegularExpression commit(QStringLiteral(R"(^\[[\w/]+ [0-9a-f]+\])"));
    if (const auto m = failed.match(c); m.hasMatch()) return m.captured(1);
    const QStringView lead = withoutLeadingWhiteSpace(c);
    if (lead.startsWith(u"<file path=") || mediaRead.match(c).hasMatch()) {
        return QStringLiteral("read_file");
    }
    struct Prefix {
        const char16_t* text;
        const char* toolId;
    };
    static constexpr Prefix kPrefixes[] = {
        {u"No files found matching pattern:", "glob"},
        {u"✅ Grep search completed", "grep"},
        {u"No matches found for pattern:", "grep"},
        {u"✅ File written:", "write_file"},
        {u"✅ File edited:", "edit_file"},
        {u"✅ Prepared:", "multiedit"},
    };
    if (found.match(c).hasMatch()) return QStringLiteral("glob");
    for (const Prefix& p : kPrefixes) {
        if (c.startsWith(QStringView(p.text))) return QString::fromLatin1(p.toolId);
    }
    if (c.contains(QLatin1StringView("MultiEdit"))) return QStringLiteral("multiedit");
    if (c.startsWith(u"No changes to commit") || commit.match(c).hasMatch()) {
        return QStringLiteral("git_commit");
    }
    static constexpr Prefix kLaterPrefixes[] = {
        {u"diff --git", "git_diff"},           {u"WebSearch is not configured", "websearch"},
        {u"Search failed:", "websearch"},      {u"Permission denied: Cannot fetch URL", "webfetch"},
        {u"Failed to fetch URL:", "webfetch"},
    };
    for (const Prefix& p : kLaterPrefixes) {
        if (c.startsWith(QStringView(p.text))) return QString::fromLatin1(p.toolId);
    }
    if (c.startsWith(u"HTTP ") && c.contains(QLatin1StringView("://")))
        return QStringLiteral("webfetch");
    if (c.startsWith(u"User answered:") || c.startsWith(u"Question:")) {
        return QStringLiteral("question");
    }
    if (c == QLatin1StringView("No todo items.") || c.startsWith(u"Todo List (") ||
        (lead.startsWith(u'{') && c.contains(QLatin1StringView("\"item_count\"")))) {
        return QStringLiteral("todoread");
    }
    if (c.startsWith(u"Added todo item:") || c.startsWith(u"Updated todo item:") ||
        c.startsWith(u"Deleted todo item:") ||
        (c.startsWith(u"Cleared ") && c.contains(QLatin1StringView("todo item")))) {
        return QStringLiteral("todowrite");
    }
    return QStringLiteral("tool");
}

}  // namespace velmora
