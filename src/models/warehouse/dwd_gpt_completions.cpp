#include "models/warehouse/dwd_gpt_completions.h"

#include <QDateTime>

#include "framework/core/json/json_fields.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kDwdGptCompletionsFields = json::fields<DwdGptCompletions>(
    "DwdGptCompletions", json::required("id", &DwdGptCompletions::id),
    json::required("userId", &DwdGptCompletions::userId),
    json::required("jsonId", &DwdGptCompletions::jsonId),
    json::required("flowType", &DwdGptCompletions::flowType),
    json::required("tableId", &DwdGptCompletions::tableId),
    json::required("tableType", &DwdGptCompletions::tableType),
    json::required("type", &DwdGptCompletions::type), json::field("code", &DwdGptCompletions::code),
    json::field("tags", &DwdGptCompletions::tags),
    json::field("source", &DwdGptCompletions::source),
    json::field("instruct", &DwdGptCompletions::instruct),
    json::field("input", &DwdGptCompletions::input),
    json::field("output", &DwdGptCompletions::output),
    json::field("comments", &DwdGptCompletions::comments),
    json::required("good", &DwdGptCompletions::good),
    json::required("bad", &DwdGptCompletions::bad),
    json::required("comment", &DwdGptCompletions::comment),
    json::required("model", &DwdGptCompletions::model),
    json::required("temperature", &DwdGptCompletions::temperature),
    json::required("score", &DwdGptCompletions::score),
    json::required("status", &DwdGptCompletions::status),
    json::required("createTime", &DwdGptCompletions::createTime),
    json::required("updateTime", &DwdGptCompletions::updateTime));

}  // namespace

DwdGptCompletions DwdGptCompletions::fromJson(const framework::Json& j) {
    return kDwdGptCompletionsFields.decode(j);
}

framework::Json DwdGptCompletions::toJson() const { return kDwdGptCompletionsFields.encode(*this); }

QString DwdGptCompletions::createTimeStr() const {
    return QDateTime::fromMSecsSinceEpoch(createTime).toString(QStringLiteral("MM-dd HH:mm"));
}

QString DwdGptCompletions::outputStr() const {
    if (!output) return QString();
    QString text = *output;
    if (text.isEmpty() || !text.contains(u'\n')) return text;
    return text.replace(QStringLiteral("/\n"), QStringLiteral("\n"));
}

}  // namespace models
