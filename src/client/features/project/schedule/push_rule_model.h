#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantMap>
#include <optional>
#include <utility>
#include <variant>

#include "framework/core/json/json.h"
#include "research/models/task_schedule.h"

namespace client {

// The labels of the push-plan codes.
QString startTypeLabel(qint64 type);     // 1, 2, 3, other
QString planStatusLabel(qint64 status);  // -1 … 3, other "未配置"
QString executeTypeLabel(qint64 type);   // 1, 2, other "一次性任务"
QString cycleUnitWord(qint64 unit);      // 0 "毫秒", 1 "天", 2 "月", 3 "年", other "天"
qint64 timeOfDayMs(const QTime& time);   // hour × 3,600,000 + minute × 60,000; invalid gives 0

// The push rule as an editor sees it: the form values of one plan, loading a stored plan into
// them, the fixed-time list, the live window check and the save with its checks and request.
// Pure: the editor shows the pickers and confirmations and passes their answers in; the form's
// value store (the kept values by field name) is passed to the save. The six text fields'
// texts live in `texts`, keyed by field name. UI thread or any one thread.
class PushRuleModel {
public:
    // The group plan editor, or one subject's copy of a plan: no cycle and no confirmation, the
    // start type, group and navigation id of the loaded plan, and a top-level "executeType"
    // only when the form holds one.
    enum class Variant { groupPlan, subjectPlan };

    // A toast; nothing is sent.
    struct Refusal {
        QString toast;
    };
    // Fields on screen whose text fails its check; each shows its own message.
    struct FieldErrors {
        QMap<QString, QString> messages;  // field name → message
    };
    // The request to send once `message` is confirmed; an empty message sends at once.
    struct Confirm {
        QString message;
        framework::Json request;
    };
    using SaveResult = std::variant<Refusal, FieldErrors, Confirm>;

    // The form fields with their labels and lengths.
    struct FieldSpec {
        QString name;
        QString label;
        int minLength;
    };

    explicit PushRuleModel(Variant variant = Variant::groupPlan);

    Variant variant() const { return _variant; }

    // Form values.
    qint64 planId = 0;
    qint64 status = -1;
    qint64 startType = 1;
    qint64 storedStartType = 1;
    qint64 executeType = 1;
    qint64 timeType = 1;
    bool pushEnabled = false;
    qint64 cycleUnit = 1;
    qint64 rangeStart = 0;  // epoch ms, 0 while not chosen
    qint64 rangeEnd = 0;
    std::optional<QTime> windowStart;
    std::optional<QTime> windowEnd;
    QList<QTime> staticTimes;
    QMap<QString, QString> texts;  // "total", "intervalTime", "aliveTime", "planStartDay", …

    // Editor inputs that reach the request.
    qint64 groupId = -1;
    qint64 jsonId = -1;
    qint64 nodeId = -1;
    // Subject variant: the loaded plan, none before the first answer and after an empty one.
    std::optional<research::TaskSchedule> loadedPlan;

    // Fills the form values from a schedule query result (the group editor). When the form is
    // on screen (`formShown`) the values the form must take too are returned, to be set by name.
    // A rule text that cannot be read stops the loading with a debug line; what was set before
    // stays.
    QVariantMap formatInitVal(const std::optional<research::TaskScheduleQueryRes>& result,
                              bool formShown);
    // The subject variant's loading of one plan (none: status -1 and nothing else changes).
    QVariantMap formatInitVal(const std::optional<research::TaskSchedule>& plan, bool formShown);

    // The fields the form shows now, in reading order.
    QList<FieldSpec> shownFields() const;
    // Every field of this variant.
    QList<FieldSpec> allFields() const;
    // "请输入正确的" and the label for a text shorter than the field's least length or longer
    // than 11 characters, else none.
    static std::optional<QString> checkField(const FieldSpec& field, const QString& text);

    // The fixed times as milliseconds since midnight, 00:00 left out.
    QList<qint64> formatStaticTimes() const;
    // A toast when no time may be added now (a cyclic task holds one), else none.
    std::optional<QString> refuseNewStaticTime() const;
    // Where the picker for a new fixed time opens.
    QTime newStaticTimeStart(const QTime& now) const;
    // Appends a picked time; a toast when it lies less than 10 minutes after the last one.
    std::optional<QString> addStaticTime(const QTime& time);
    void removeStaticTime(const QTime& time);
    // True when switching to `type` first needs the user's confirmation (fixed times would go).
    bool timeTypeSwitchNeedsConfirm(qint64 type) const;
    // Switches the time type; to random times the fixed times are emptied.
    void setTimeType(qint64 type);
    // A toast when the change is refused, else none and the type is taken.
    std::optional<QString> setStartType(qint64 type);

    // The live window check: its text and whether it is fine (green) or not (red).
    QString calculateTime() const;
    QColor getTimeColor() const;

    // The save over the form's value store (after the form was saved).
    SaveResult save(const QVariantMap& formValues) const;

private:
    // The shared part of both loadings from the rule text on; throws on a bad rule.
    void applyRule(const research::TaskSchedule& plan, bool formShown, QVariantMap& writes);
    // The live check's text and whether it passes.
    std::pair<QString, bool> liveCheck() const;

    Variant _variant;
};

}  // namespace client
