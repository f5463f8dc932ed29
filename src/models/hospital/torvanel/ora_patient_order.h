#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/hospital/torvanel/ora_timeline_record.h"

namespace models {

// A medical order.
struct OraPatientOrder final : public OraTimelineRecord {
    framework::Json id;  // kept as sent: a number or a text
    std::optional<qint64> inhospNo;
    std::optional<QString> patIdNo;
    std::optional<QString> patientNo;
    std::optional<QString> inhospDept;
    std::optional<QString> deptCode;
    std::optional<QString> orderType;
    std::optional<QString> orderContent;
    std::optional<QString> freq;
    std::optional<QString> startTime;
    std::optional<QString> endTime;
    std::optional<QString> recordDoctor;
    std::optional<QString> doctorEmpi;
    std::optional<QString> recordTime;

    QString type() const override;
    QString time() const override;

    // "药品", "治疗", "护理", "检查", "超声" for the codes "1" to "5", "其他" without a type, else
    // the code itself.
    QString typeName() const;
    // The title colour of the type; black for "其他" and unknown codes.
    QColor typeColor() const;

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static OraPatientOrder fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models
