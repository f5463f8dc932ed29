#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "framework/core/json/json.h"

namespace framework {

// A scored answer of an option.
struct QAnswerItem {
    QString text;
    double score = 0;

    static QAnswerItem fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const QAnswerItem&) const = default;
};

// An option of a question or of an action. Every field is optional and has no default.
struct OptionItem {
    OptionItem() = default;
    explicit OptionItem(std::optional<QString> text) : text(std::move(text)) {}

    std::optional<QString> text;
    std::optional<QString> subtext;
    std::optional<QString> type;
    std::optional<QString> key;
    Json value;  // any JSON value, carried unchanged; null when absent
    std::optional<QString> action;
    std::optional<QString> icon;
    std::optional<QString> dimId;  // the dimension the option scores into
    std::optional<bool> required;
    std::optional<QList<QAnswerItem>> options;

    // The label to show: the text, else the subtext, else "继续".
    QString displayText() const;

    static OptionItem fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const OptionItem&) const = default;
};

}  // namespace framework
