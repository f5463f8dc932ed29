#include "models/dataset/studio_dataset.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kStudioDatasetFields = json::fields<StudioDataset>(
    "StudioDataset", json::required("id", &StudioDataset::id),
    json::required("userId", &StudioDataset::userId), json::required("name", &StudioDataset::name),
    json::required("description", &StudioDataset::description),
    json::required("code", &StudioDataset::code), json::required("type", &StudioDataset::type),
    json::required("status", &StudioDataset::status),
    json::required("createTime", &StudioDataset::createTime),
    json::required("updateTime", &StudioDataset::updateTime));

QString StudioDataset::typeLabel() const {
    switch (type) {
        case 1:
            return QStringLiteral("预训练");
        case 10:
            return QStringLiteral("用户会话");
        case 11:
            return QStringLiteral("GPT生成");
        case 12:
            return QStringLiteral("问诊-病历");
        case 13:
            return QStringLiteral("实体抽取");
        case 20:
            return QStringLiteral("微调数据");
        case 21:
            return QStringLiteral("偏好数据");
        case 30:
            return QStringLiteral("RAG数据");
        default:
            return QStringLiteral("未知");
    }
}

StudioDataset StudioDataset::fromJson(const framework::Json& j) {
    return kStudioDatasetFields.decode(j);
}

framework::Json StudioDataset::toJson() const { return kStudioDatasetFields.encode(*this); }

}  // namespace models
