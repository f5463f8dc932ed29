#include "models/research/research_group.h"

#include "framework/core/json/json_fields.h"
#include "framework/core/json/json_text_form.h"
#include "framework/utils/date_utils.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kResearchGroupFields = json::fields<ResearchGroup>(
    "ResearchGroup", json::required("id", &ResearchGroup::id),
    json::required("userId", &ResearchGroup::userId), json::required("name", &ResearchGroup::name),
    json::field("description", &ResearchGroup::description),
    json::required("scope", &ResearchGroup::scope), json::required("type", &ResearchGroup::type),
    json::required("status", &ResearchGroup::status),
    json::required("projectId", &ResearchGroup::projectId),
    json::required("subjectNavId", &ResearchGroup::subjectNavId),
    json::required("researchNavId", &ResearchGroup::researchNavId),
    json::field("showHealthy", &ResearchGroup::showHealthy),
    json::field("pushWithMsg", &ResearchGroup::pushWithMsg),
    json::field("startTime", &ResearchGroup::startTime),
    json::field("endTime", &ResearchGroup::endTime),
    json::field("createTime", &ResearchGroup::createTime),
    json::field("updateTime", &ResearchGroup::updateTime),
    json::required("selected", &ResearchGroup::selected),
    json::field("subjectTags", &ResearchGroup::subjectTags),
    json::field("researchTags", &ResearchGroup::researchTags),
    json::field("numPrefix", &ResearchGroup::numPrefix),
    json::field("autoNum", &ResearchGroup::autoNum), json::field("phases", &ResearchGroup::phases));

QString groupDate(const std::optional<qint64>& time) {
    return framework::formatTime(time.value_or(0), QStringLiteral("/"),
                                 QStringLiteral("yy年MM月dd日"));
}

}  // namespace

ResearchGroup ResearchGroup::fromJson(const framework::Json& j) {
    return kResearchGroupFields.decode(j);
}

framework::Json ResearchGroup::toJson() const { return kResearchGroupFields.encode(*this); }

QString ResearchGroup::startTimeStr() const { return groupDate(startTime); }

QString ResearchGroup::endTimeStr() const { return groupDate(endTime); }

QString ResearchGroup::toString() const {
    const framework::Json group = toJson();
    QString out = QStringLiteral("ResearchGroup{id: ") + json::textForm(group.at("id"));
    for (const char* key :
         {"userId", "name", "description", "scope", "type", "status", "projectId", "subjectNavId",
          "researchNavId", "showHealthy", "startTime", "endTime", "createTime", "updateTime",
          "selected", "subjectTags", "researchTags"}) {
        out += QStringLiteral(", ") + QLatin1String(key) + QStringLiteral(": ") +
               json::textForm(group.at(key));
    }
    return out + u'}';
}

}  // namespace models
