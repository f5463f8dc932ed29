#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace models {
struct OraOutPatientRecord;
struct OraPatientAdmission;
struct OraPatientDiagnosis;
struct OraPatientDischarge;
struct OraPatientExam;
struct OraPatientOrder;
struct OraPatientProcess;
struct OraPatientTest;
struct OraPatientVisit;
}  // namespace models

namespace client {

// What one record card of the hospital tabs shows: a tag, a one-line title and the time, and
// below a divider an optional body with an optional "详情" button. Pure values, so the cards
// of a long list can be rebuilt from them at any time.
struct HospitalCardContent {
    enum class Body {
        none,
        note,      // `text` in grey
        markdown,  // `text` as selectable markdown
        exam,      // `heading` in bold, a divider, `text` as markdown, the doctor line
        test,      // the doctor line, then a divider and `text` as markdown when not empty
    };

    QString tag;
    QColor tagColor;
    QString title;
    QColor titleColor = Qt::black;
    QString time;
    Body body = Body::none;
    QString heading;
    QString text;
    QColor textColor = Qt::black;
    // "医生: " and the doctor; none: no line.
    std::optional<QString> doctor;
    // The record lacks its long text: "详情" fetches the full record.
    bool detail = false;

    bool operator==(const HospitalCardContent&) const = default;
};

// A record's time text as "yyyy-MM-dd HH:mm" in local time; "-" without one.
QString hospitalTime(const std::optional<QString>& time);

HospitalCardContent hospitalCard(const models::OraPatientVisit& visit);
HospitalCardContent hospitalCard(const models::OraPatientDiagnosis& diagnosis);
HospitalCardContent hospitalCard(const models::OraPatientOrder& order);
HospitalCardContent hospitalCard(const models::OraOutPatientRecord& record);
HospitalCardContent hospitalCard(const models::OraPatientAdmission& admission);
HospitalCardContent hospitalCard(const models::OraPatientDischarge& discharge);
HospitalCardContent hospitalCard(const models::OraPatientProcess& process);
HospitalCardContent hospitalCard(const models::OraPatientExam& exam);
HospitalCardContent hospitalCard(const models::OraPatientTest& test);

}  // namespace client
