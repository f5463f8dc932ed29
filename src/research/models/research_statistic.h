#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "models/charts/count_line_item.h"

namespace research {

// The research workspace figures of the dashboard.
struct ResearchStatistic {
    qint64 projectCount = 0;
    qint64 groupCount = 0;
    qint64 subjectCount = 0;
    qint64 deviceCount = 0;
    qint64 quizCount = 0;
    qint64 summaryCount = 0;
    QList<qint64> groupIds{-1};  // [-1] when the server sends none
    QList<models::CountLineItem> quizLineItems;
    QList<models::CountLineItem> summaryLineItems;

    bool hasLineData() const { return !quizLineItems.isEmpty() && !summaryLineItems.isEmpty(); }

    // Every count and both series are required (a count may be a real number: its integer part
    // is kept); throws JsonTypeError naming the key.
    static ResearchStatistic fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ResearchStatistic&) const = default;
};

}  // namespace research
