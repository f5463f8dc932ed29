#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One settled dimension of a questionnaire answer.
struct QuizSettleItemData {
    QString text;
    double score = 0;
    double original = 0;
    double originalTotal = 0;
    qint64 result = 0;
    QString explain;
    qint64 dimId = 0;
    QList<qint64> showResults{2, 3};

    static QuizSettleItemData fromJson(const framework::Json& j);
    bool operator==(const QuizSettleItemData&) const = default;
};

// A recent questionnaire answer of the dashboard's list.
struct UserQuizSimple {
    QString img;
    QString text;
    std::optional<QString> simples;  // JSON text of a list of settle items
    std::optional<QString> twinName;
    std::optional<QString> userName;
    qint64 createTime = 0;
    qint64 twinId = -1;

    // The settle items in `simples`; empty when it is absent or empty. Throws JsonTypeError
    // when it is not such a list.
    QList<QuizSettleItemData> settleItems() const;

    static UserQuizSimple fromJson(const framework::Json& j);
    bool operator==(const UserQuizSimple&) const = default;
};

// A recent data entry of the dashboard's list.
struct UserSummarySimple {
    QString img;
    QString text;
    std::optional<qint64> archiveId;  // the subject's id
    std::optional<QString> archiveName;
    qint64 createTime = 0;

    static UserSummarySimple fromJson(const framework::Json& j);
    bool operator==(const UserSummarySimple&) const = default;
};

}  // namespace models
