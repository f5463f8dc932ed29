#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace framework {

// The common base of the rows a subject accumulates (results, messages, tasks, …), so that mixed
// lists can be coloured and labelled alike. Each record sets its own defaults.
struct UserData {
    UserData() = default;
    UserData(const UserData&) = default;
    UserData(UserData&&) = default;
    UserData& operator=(const UserData&) = default;
    UserData& operator=(UserData&&) = default;
    virtual ~UserData() = default;

    qint64 id = 0;
    QString text;
    qint64 createTime = 0;       // epoch ms
    std::optional<qint64> type;  // absent: untyped
    QString title;
    QString tableName = QStringLiteral("unknown");  // the server table the row comes from
    qint64 dateTime = 0;                            // the time the data refers to
    QString recordTime;
    qint64 chatId = 0;
    qint64 jsonId = 0;
    qint64 flowType = 0;
    QString img;
    qint64 authorId = -1;
    qint64 userId = -1;
    qint64 twinId = -1;
    std::optional<qint64> startTime;
    std::optional<qint64> endTime;
    std::optional<QColor> displayColor;  // assigned by a screen for charts; never encoded

    // The data kind a navigation entry asks for by flow type (1 summaries, 16 questionnaire
    // results, 3 reports, 53 messages, …); 0 for a row of no kind.
    virtual qint64 tableDataType() const { return 0; }
    virtual QString label() const { return title; }
    virtual QColor color() const;
    virtual QString typeName() const;

    bool operator==(const UserData&) const = default;
};

// Grey for a row that is not yet valid (created in the future) or has status 4, else blue; the
// colour of tasks and messages.
QColor scheduledRowColor(qint64 createTime, qint64 status);

}  // namespace framework
