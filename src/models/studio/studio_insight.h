#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/user/user_data.h"
#include "framework/models/user/user_info.h"

namespace models {

// One output of a studio agent run, a row of a subject's data ("studio_insight"). "userId" and
// "updateTime" are required numbers; any other key absent or null keeps its default, and a key of
// another JSON type throws JsonTypeError naming it. Of the author's account only `userId`,
// `nickName` and `avatarUrl` are kept; its token, phone number and the rest are dropped on
// decoding and never written back.
struct StudioInsight : framework::UserData {
    qint64 product = 0;
    qint64 agentId = 0;
    qint64 triggerId = 0;
    std::optional<QString> input;
    std::optional<QString> output;
    std::optional<QString> message;
    qint64 updateTime = 0;
    std::optional<framework::UserInfo> userInfo;

    QString label() const override { return QStringLiteral("AI 洞察"); }
    // The output, or "暂无内容" when there is none.
    QString content() const;
    bool isEmpty() const { return id == 0; }

    static StudioInsight fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const StudioInsight&) const = default;
};

}  // namespace models
