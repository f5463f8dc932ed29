#include "research/models/research_member.h"

#include <QDateTime>

#include "framework/core/json/json_fields.h"

namespace research {

namespace json = framework::json;

namespace {

constexpr auto kResearchMemberFields =
    json::fields<ResearchMember>("ResearchMember", json::required("id", &ResearchMember::id),
                                 json::required("userId", &ResearchMember::userId),
                                 json::required("projectId", &ResearchMember::projectId),
                                 json::required("userName", &ResearchMember::userName),
                                 json::required("phone", &ResearchMember::phone),
                                 json::field("createTime", &ResearchMember::createTime),
                                 json::field("updateTime", &ResearchMember::updateTime));

}  // namespace

ResearchMember ResearchMember::fromJson(const framework::Json& j) {
    return kResearchMemberFields.decode(j);
}

framework::Json ResearchMember::toJson() const { return kResearchMemberFields.encode(*this); }

QString ResearchMember::createTimeStr() const {
    // An unknown join time is no date of 1970, as the group's times are not.
    if (createTime.value_or(0) < 1) return QStringLiteral("/");
    return QDateTime::fromMSecsSinceEpoch(*createTime).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace research
