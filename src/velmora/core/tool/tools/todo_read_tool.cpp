#include "velmora/core/tool/tools/todo_read_tool.h"

#include <algorithm>

#include "velmora/core/tool/todo_list.h"
#include "velmora/core/tool/tool_logging.h"
#include "velmora/records/todo_list_exception.h"

namespace velmora {

namespace {

QString jsonText(const Json& value) {
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// A value of the listing: lists and maps on one line with ", " between entries.
QString listingValue(const Json& value) {
    if (value.is_array()) {
        QStringList parts;
        for (const Json& element : value) parts.append(listingValue(element));
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    if (value.is_object()) {
        QStringList parts;
        for (const auto& [key, element] : value.items())
            parts.append(jsonText(Json(key)) + QStringLiteral(": ") + listingValue(element));
        return u'{' + parts.join(QStringLiteral(", ")) + u'}';
    }
    return jsonText(value);
}

QString formatJson(QList<TodoItem> items, int pendingCount, int completedCount) {
    std::stable_sort(items.begin(), items.end(),
                     [](const TodoItem& a, const TodoItem& b) { return a.order < b.order; });
    QString text = QStringLiteral(
                       "{\n  \"item_count\": %1,\n  \"pending_count\": %2,\n"
                       "  \"completed_count\": %3,\n  \"items\": [\n")
                       .arg(items.size())
                       .arg(pendingCount)
                       .arg(completedCount);
    for (int i = 0; i < items.size(); ++i) {
        QStringList entries;
        const Json json = items[i].toJson();
        for (const auto& [key, value] : json.items())
            entries.append(QStringLiteral("    ") + jsonText(Json(key)) + QStringLiteral(": ") +
                           listingValue(value));
        text += QStringLiteral("    {\n") + entries.join(QStringLiteral(",\n")) +
                QStringLiteral("\n    }") +
                (i + 1 < items.size() ? QStringLiteral(",\n") : QStringLiteral("\n"));
    }
    return text + QStringLiteral("  ]\n}\n");
}

}  // namespace

TodoReadTool::TodoReadTool(std::shared_ptr<TodoList> store) : _store(std::move(store)) {}

QString TodoReadTool::id() const { return QStringLiteral("todoread"); }

QString TodoReadTool::description() const {
    return QStringLiteral(
        "Read the current todo list. Returns a list of all todo items with their status "
        "(pending/completed). Use this to check what tasks are currently being tracked.");
}

Json TodoReadTool::inputSchema() const {
    Json properties = Json::object();
    properties["includeCompleted"] = {
        {"type", "boolean"},
        {"description", "Whether to include completed items in the output (default: true)"},
        {"default", true}};
    properties["format"] = {{"type", "string"},
                            {"enum", {"text", "json"}},
                            {"description",
                             "Output format: \"text\" for human-readable, \"json\" for structured "
                             "data (default: text)"},
                            {"default", "text"}};
    return Json{{"type", "object"}, {"properties", properties}};
}

bool TodoReadTool::validateParameters(const Json& params) const {
    if (params.contains("includeCompleted") && !params["includeCompleted"].is_boolean())
        return false;
    if (params.contains("format")) {
        const Json& format = params["format"];
        if (format.is_null()) return false;
        const QString text = framework::json::toString(format, "format");
        if (text != QLatin1String("text") && text != QLatin1String("json")) return false;
    }
    return true;
}

QCoro::Task<ToolExecutionResult> TodoReadTool::execute(Json params, ToolContext) {
    qCInfo(lcVelmoraTool) << "📋 Executing TodoRead";
    try {
        const bool includeCompleted = framework::json::boolOr(params, "includeCompleted", true);
        const QString format = framework::json::stringOr(params, "format", QStringLiteral("text"));
        const QList<TodoItem> items =
            includeCompleted ? _store->getAllItems() : _store->pendingItems();
        qCInfo(lcVelmoraTool).noquote()
            << "✅ TodoRead: " + QString::number(items.size()) + " items";
        const int completedCount = int(_store->completedItems().size());
        const QString output = format == QLatin1String("json")
                                   ? formatJson(items, _store->pendingCount(), completedCount)
                                   : _store->formatItems(includeCompleted);
        ToolMetadata metadata;
        metadata.extra = Json{{"kind", "todo"},
                              {"tool", "todoread"},
                              {"item_count", items.size()},
                              {"pending_count", _store->pendingCount()},
                              {"completed_count", completedCount},
                              {"format", format}};
        co_return ToolExecutionResult(QStringLiteral("Todo List (%1 items)").arg(items.size()),
                                      output, metadata);
    } catch (...) {
        const QString error = todoFailureText(std::current_exception());
        qCCritical(lcVelmoraTool).noquote() << "❌ TodoRead failed: " + error;
        ToolMetadata metadata;
        metadata.extra = Json{{"error", error}};
        co_return ToolExecutionResult(QStringLiteral("TodoRead Failed"),
                                      QStringLiteral("Failed to read todo list: ") + error,
                                      metadata);
    }
}

}  // namespace velmora
