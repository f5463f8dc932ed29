#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/record/record_prop_info.h"
#include "models/hospital/ods_patient_diagnosis.h"
#include "models/research/task_board.h"

namespace models {

// One admission note of the operational layer, with its diagnoses and task boards.
struct OdsPatientAdmission {
    qint64 id = 0;
    QString empi;
    std::optional<QString> gender;
    qint64 age = 0;
    std::optional<QString> dept;
    std::optional<qint64> stars;
    std::optional<qint64> presentTotal;
    std::optional<QString> serialNumber;
    std::optional<bool> scoringTask;
    std::optional<bool> dialogTask;
    std::optional<QString> diagnosis;
    std::optional<QString> chiefComplaint;
    std::optional<QString> hisPresent;
    std::optional<QString> hisPast;
    std::optional<QString> hisPersonal;
    std::optional<QString> hisMarriage;
    std::optional<QString> hisMenstrual;
    std::optional<QString> hisFamily;
    std::optional<QString> exaPhysical;
    std::optional<QString> exaAuxiliary;
    std::optional<QString> general;
    std::optional<QString> cognitive;
    std::optional<QString> emotional;
    std::optional<QString> actOfWill;
    std::optional<qint64> recordTime;
    std::optional<QList<OdsPatientDiagnosis>> diagnoses =
        QList<OdsPatientDiagnosis>{};                                 // absent when not sent
    std::optional<QList<TaskBoard>> taskBoards = QList<TaskBoard>{};  // absent when not sent
    bool diagnosesExpanded = false;                                   // not in JSON

    // The present text fields as named properties (actOfWill as "behavioral"); the mental
    // status comes before the examinations here, unlike the text.
    QList<framework::RecordPropInfo> props() const;
    // Inline Markdown sections, ending with the record time and no line feed.
    QString formatText() const;
    // "yyyy-MM-dd HH:mm" in local time, "/" without a time.
    QString recordTimeStr() const;

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static OdsPatientAdmission fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models
