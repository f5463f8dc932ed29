#include "models/research/research_group.h"

#include <QList>
#include <QPair>

#include "framework/core/json/json_fields.h"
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
    json::field("numPrefix", &ResearchGroup::numPrefix),
    json::field("autoNum", &ResearchGroup::autoNum),
    json::field("showHealthy", &ResearchGroup::showHealthy),
    json::field("pushWithMsg", &ResearchGroup::pushWithMsg),
    json::field("startTime", &ResearchGroup::startTime),
    json::field("endTime", &ResearchGroup::endTime),
    json::field("createTime", &ResearchGroup::createTime),
    json::field("updateTime", &ResearchGroup::updateTime),
    json::required("selected", &ResearchGroup::selected),
    json::field("subjectTags", &ResearchGroup::subjectTags),
    json::field("researchTags", &ResearchGroup::researchTags),
    json::field("phases", &ResearchGroup::phases));

QString groupDate(const std::optional<qint64>& time) {
    return framework::formatTime(time.value_or(0), QStringLiteral("/"),
                                 QStringLiteral("yy年MM月dd日"));
}

QString textOf(const std::optional<qint64>& v) {
    return v ? QString::number(*v) : QStringLiteral("null");
}

}  // namespace

ResearchGroup ResearchGroup::fromJson(const framework::Json& j) {
    return kResearchGroupFields.decode(j);
}

framework::Json ResearchGroup::toJson() const { return kResearchGroupFields.encode(*this); }

QString ResearchGroup::startTimeStr() const { return groupDate(startTime); }

QString ResearchGroup::endTimeStr() const { return groupDate(endTime); }

QString ResearchGroup::toString() const {
    const QList<QPair<const char*, QString>> parts = {
        {"userId", QString::number(userId)},
        {"name", name},
        {"description", description.value_or(QStringLiteral("null"))},
        {"scope", QString::number(scope)},
        {"type", QString::number(type)},
        {"status", QString::number(status)},
        {"projectId", QString::number(projectId)},
        {"subjectNavId", QString::number(subjectNavId)},
        {"researchNavId", QString::number(researchNavId)},
        {"showHealthy", QString::number(showHealthy)},
        {"startTime", textOf(startTime)},
        {"endTime", textOf(endTime)},
        {"createTime", textOf(createTime)},
        {"updateTime", textOf(updateTime)},
        {"selected", selected ? QStringLiteral("true") : QStringLiteral("false")},
        {"subjectTags", subjectTags},
        {"researchTags", researchTags},
    };
    QString out = QStringLiteral("ResearchGroup{id: ") + QString::number(id);
    for (const auto& [key, value] : parts) {
        out += QStringLiteral(", ") + QLatin1String(key) + QStringLiteral(": ") + value;
    }
    return out + u'}';
}

}  // namespace models
