#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "framework/core/json/json.h"
#include "models/scoring/score_dim_items_info.h"

namespace client {

// The expert and model scorings of admission records and the scoring configuration. Decoding is
// strict: a required key absent, null or of another type throws JsonTypeError naming it;
// integers take the integer part of any number, reals read integers. Encoders write every key in
// the wire order, nulls included.

// One expert verdict on one item of one record property, with the passages quoted for it.
struct DwdScoringManual {
    qint64 id = -1;
    QString empi;
    qint64 userId = -1;
    qint64 jsonId = -1;
    qint64 flowType = 0;
    qint64 tableId = -1;
    qint64 tableType = 0;
    QString tableProp;
    qint64 dimIndex = 0;
    qint64 itemIndex = 0;
    std::optional<QString> input;
    std::optional<QString> output;
    double score = -1;  // the yes score, 0, or -1 when only a passage was saved
    qint64 status = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    QList<QString> inputs;

    // "<tableProp>-<dimIndex>-<itemIndex>": one scoring within a record.
    QString key() const;
    // Local "yyyy-MM-dd HH:mm".
    QString createTimeStr() const;

    static DwdScoringManual fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const DwdScoringManual&) const = default;
};

// The short form of an expert scoring, enough to tell which items of a record are scored.
struct DwdScoringManualSimple {
    qint64 id = -1;
    QString tableProp;
    qint64 dimIndex = 0;
    qint64 itemIndex = 0;

    QString key() const;  // as DwdScoringManual::key

    static DwdScoringManualSimple fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const DwdScoringManualSimple&) const = default;
};

// A model's scoring of one record property; its score is whole (2.7 reads as 2).
struct DwdScoringAutomatic {
    qint64 id = -1;
    QString empi;
    qint64 userId = -1;
    qint64 jsonId = -1;
    qint64 flowType = 0;
    qint64 tableId = -1;
    qint64 tableType = 0;
    QString tableProp;
    std::optional<QString> input;
    std::optional<QString> output;
    qint64 score = 0;
    qint64 status = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;

    static DwdScoringAutomatic fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const DwdScoringAutomatic&) const = default;
};

// The server's scoring configuration: per record property key, its dimensions, both in the
// server's order. One item or dimension that fails to decode fails the whole configuration.
class ScoringConfig {
public:
    using Entry = std::pair<QString, QList<models::ScoreDimItemsInfo>>;

    bool isEmpty() const { return _entries.isEmpty(); }
    const QList<Entry>& entries() const { return _entries; }
    // The dimensions of a property; nullptr when the configuration has none for it.
    const QList<models::ScoreDimItemsInfo>* find(const QString& prop) const;
    QList<models::ScoreDimItemsInfo>* find(const QString& prop);
    // Replaces the property's dimensions, or appends them after the others.
    void insert(const QString& prop, QList<models::ScoreDimItemsInfo> dims);

    // Throws JsonTypeError unless `j` is an object of arrays of dimensions.
    static ScoringConfig fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ScoringConfig&) const = default;

private:
    QList<Entry> _entries;
};

}  // namespace client
