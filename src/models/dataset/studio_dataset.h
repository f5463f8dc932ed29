#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// A studio dataset (a knowledge base). Every key is required; a missing key or one of another
// JSON type throws JsonTypeError naming it. `code` is unique over the whole server.
struct StudioDataset {
    qint64 id = -1;
    qint64 userId = -1;
    QString name;
    QString description;
    QString code;
    qint64 type = 0;  // kind of data, see typeLabel
    qint64 status = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;

    // "预训练", "用户会话", "GPT生成", "问诊-病历", "实体抽取", "微调数据", "偏好数据",
    // "RAG数据", else "未知".
    QString typeLabel() const;

    static StudioDataset fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const StudioDataset&) const = default;
};

}  // namespace models
