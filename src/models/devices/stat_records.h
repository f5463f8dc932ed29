#pragma once

#include <QColor>
#include <QString>

#include "framework/core/json/json.h"
#include "framework/models/user/user_data.h"

namespace models {

// The server's daily statistics of one wearable metric, rows of a subject's data. Readers take
// the header keys (id, text, createTime, type, title, tableName, dateTime, recordTime, startTime,
// endTime) and "detail" as optional, each figure as a required number truncated to an integer;
// a missing figure or a key of another JSON type throws JsonTypeError. Writers emit the header,
// the figures and "detail" in that order, null for an absent start or end.
struct StatRecord : framework::UserData {
    StatRecord() { type = 0; }

    QString detail;

    bool operator==(const StatRecord&) const = default;
};

struct StatBloodOxygen : StatRecord {
    qint64 minBloodOxygen = 0;
    qint64 maxBloodOxygen = 0;

    QString label() const override;  // "93~99%"
    QColor color() const override;   // red below 90, orange up to a maximum below 95

    static StatBloodOxygen fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const StatBloodOxygen&) const = default;
};

struct StatHeart : StatRecord {
    qint64 minHeartRate = 0;
    qint64 maxHeartRate = 0;

    QString label() const override;  // "58~112次"
    QColor color() const override;   // red below 40 or from 160, orange from 140

    static StatHeart fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const StatHeart&) const = default;
};

struct StatHrv : StatRecord {
    qint64 hrv = 0;
    qint64 minHrv = 0;
    qint64 maxHrv = 0;

    QString label() const override;  // "21~80/45"
    QColor color() const override;   // by the minimum: red below 15, orange below 20

    static StatHrv fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const StatHrv&) const = default;
};

// Stress keeps the base colour (always green).
struct StatStress : StatRecord {
    qint64 stress = 0;
    qint64 minStress = 0;
    qint64 maxStress = 0;

    QString label() const override;  // "12~70/33"

    static StatStress fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const StatStress&) const = default;
};

struct StatSleep : StatRecord {
    qint64 deepSleep = 0;  // minutes, like the three below
    qint64 lightSleep = 0;
    qint64 rapidEyeMove = 0;
    qint64 awake = 0;

    // Every stage counts, awake time included.
    qint64 totalSleepMinutes() const { return deepSleep + lightSleep + rapidEyeMove + awake; }
    QString totalSleepLabel() const;  // "7h 32m"
    QString label() const override { return totalSleepLabel(); }
    QColor color() const override;  // green from 390 to 599 minutes, orange from 300

    static StatSleep fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const StatSleep&) const = default;
};

struct StatStepDetail : StatRecord {
    qint64 totalStep = 0;

    QString label() const override;  // "8021步"
    QColor color() const override;   // red below 1000, orange below 2500

    static StatStepDetail fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const StatStepDetail&) const = default;
};

}  // namespace models
