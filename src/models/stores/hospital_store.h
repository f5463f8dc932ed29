#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

#include "models/hospital/torvanel/ora_patient_profile.h"

namespace models {

// The hospital patient the screens are viewing and the visit number it was opened from. The
// patient lists set it before opening a patient's page; the account's teardown clears both, so
// the next account does not see the last one's patient. Every write notifies, also an equal one.
// UI thread only.
class HospitalStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        QVariant oraPatientProfile READ oraPatientProfileValue NOTIFY oraPatientProfileChanged)
    Q_PROPERTY(QVariant visitNo READ visitNoValue NOTIFY visitNoChanged)
    Q_PROPERTY(bool batchGenerate READ batchGenerate CONSTANT)
    Q_PROPERTY(QVariant batchRecordType READ batchRecordType CONSTANT)
    Q_PROPERTY(QVariant batchRecordTitle READ batchRecordTitle CONSTANT)
    Q_PROPERTY(QVariant batchFields READ batchFields CONSTANT)
    Q_PROPERTY(QVariant batchProfileMarkdown READ batchProfileMarkdown CONSTANT)

public:
    explicit HospitalStore(QObject* parent = nullptr);

    const std::optional<OraPatientProfile>& oraPatientProfile() const { return _oraPatientProfile; }
    // An absent profile clears it, like clearOraPatientProfile.
    void setOraPatientProfile(std::optional<OraPatientProfile> profile);
    void clearOraPatientProfile();

    const std::optional<QString>& visitNo() const { return _visitNo; }
    // The empty text is kept as such; only cleanVisitNo makes it absent.
    void setVisitNo(const QString& visitNo);
    void cleanVisitNo();

    // Values nothing in the system fills; they stay as created.
    const QList<OraPatientProfile>& patients() const { return _patients; }
    bool batchGenerate() const { return false; }
    QVariant batchRecordType() const { return {}; }
    QVariant batchRecordTitle() const { return {}; }
    QVariant batchFields() const { return {}; }
    QVariant batchProfileMarkdown() const { return {}; }

    // "name: value" per value, joined by ",\n", then "\n    "; absent values print null and a
    // profile its compact JSON.
    QString toString() const;

Q_SIGNALS:
    void oraPatientProfileChanged();
    void visitNoChanged();

private:
    QVariant oraPatientProfileValue() const;
    QVariant visitNoValue() const;

    std::optional<OraPatientProfile> _oraPatientProfile;
    std::optional<QString> _visitNo;
    QList<OraPatientProfile> _patients;
};

}  // namespace models
