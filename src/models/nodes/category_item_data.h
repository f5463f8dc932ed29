#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// A labelled value of a category; `value` is any JSON value (null when absent). Equal, and hashed
// alike, by `nodeId` alone.
struct CategoryItemData {
    qint64 nodeId = 0;
    QString icon;
    std::optional<QString> text;
    QString key;
    std::optional<QString> label;
    framework::Json value;
    // The label when it is set, not empty and differs from the value's text; else the value's
    // text (see valueText).
    QString content() const;
    // The value's text when the value is set, not empty and differs from the label (the label
    // when that is a time of day); else the label.
    QString valueFirst() const;
    // A time of day: contains ":" and is 5 to 8 characters long.
    static bool isTime(const std::optional<QString>& text);
    // `value` as text: a number in decimal (an integral real without ".0"), a boolean "true" or
    // "false", null the empty text, a list or map its compact JSON text.
    QString valueText() const;
    bool operator==(const CategoryItemData& other) const { return nodeId == other.nodeId; }

    static CategoryItemData fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

size_t qHash(const CategoryItemData& item, size_t seed = 0);

}  // namespace models
