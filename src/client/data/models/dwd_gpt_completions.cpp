#include "client/data/models/dwd_gpt_completions.h"

#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"

namespace client {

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

QString DwdGptCompletions::createTimeStr() const {
    return framework::formatTime(createTime, QStringLiteral("/"), QStringLiteral("MM-dd HH:mm"));
}

QString DwdGptCompletions::outputStr() const {
    QString text = output.value_or(QString());
    if (text.contains(u'\n')) text.replace(QStringLiteral("/\n"), QStringLiteral("\n"));
    return text;
}

DwdGptCompletions DwdGptCompletions::fromJson(const framework::Json& j) {
    return kDwdGptCompletionsFields.decode(j);
}
framework::Json DwdGptCompletions::toJson() const { return kDwdGptCompletionsFields.encode(*this); }

}  // namespace client
