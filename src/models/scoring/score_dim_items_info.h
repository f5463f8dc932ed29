#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace models {

// One yes/no item of a manual scoring sheet; `result` and `inputs` change while it is scored.
struct ScoreDimItemInfo {
    QString prop;
    QString text;
    qint64 itemIndex = 0;
    qint64 dimIndex = 0;
    double score = 0;
    bool required = false;
    qint64 tableId = -1;
    double result = -1;  // negative while not assessed
    QList<QString> inputs;

    // "<dimIndex>-<itemIndex>".
    QString key() const;
    // Appends a text not empty and not held yet.
    void addInput(const QString& input);

    static ScoreDimItemInfo fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ScoreDimItemInfo&) const = default;
};

// One dimension of a scoring sheet with its items in display order.
struct ScoreDimItemsInfo {
    QString prop;
    qint64 dimIndex = 0;
    QString title;
    QList<ScoreDimItemInfo> items;

    static ScoreDimItemsInfo fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ScoreDimItemsInfo&) const = default;
};

}  // namespace models
