#include "models/stores/hospital_store.h"

#include <QStringList>

namespace models {

HospitalStore::HospitalStore(QObject* parent) : QObject(parent) {}

void HospitalStore::setOraPatientProfile(std::optional<OraPatientProfile> profile) {
    _oraPatientProfile = std::move(profile);
    Q_EMIT oraPatientProfileChanged();
}

void HospitalStore::clearOraPatientProfile() { setOraPatientProfile(std::nullopt); }

void HospitalStore::setVisitNo(const QString& visitNo) {
    _visitNo = visitNo;
    Q_EMIT visitNoChanged();
}

void HospitalStore::cleanVisitNo() {
    _visitNo.reset();
    Q_EMIT visitNoChanged();
}

QVariant HospitalStore::oraPatientProfileValue() const {
    return _oraPatientProfile ? QVariant::fromValue(*_oraPatientProfile) : QVariant();
}

QVariant HospitalStore::visitNoValue() const { return _visitNo ? QVariant(*_visitNo) : QVariant(); }

QString HospitalStore::toString() const {
    const auto profileText = [](const OraPatientProfile& p) {
        return framework::json::dump(p.toJson());
    };
    QStringList patients;
    for (const OraPatientProfile& p : _patients) patients.append(profileText(p));
    const QString null = QStringLiteral("null");
    const QStringList lines = {
        QStringLiteral("oraPatientProfile: ") +
            (_oraPatientProfile ? profileText(*_oraPatientProfile) : null),
        QStringLiteral("visitNo: ") + _visitNo.value_or(null),
        QStringLiteral("patients: [") + patients.join(QStringLiteral(", ")) + QLatin1Char(']'),
        QStringLiteral("batchGenerate: ") +
            (batchGenerate() ? QStringLiteral("true") : QStringLiteral("false")),
        QStringLiteral("batchRecordType: ") + null,
        QStringLiteral("batchRecordTitle: ") + null,
        QStringLiteral("batchFields: ") + null,
        QStringLiteral("batchProfileMarkdown: ") + null,
    };
    return lines.join(QStringLiteral(",\n")) + QStringLiteral("\n    ");
}

}  // namespace models
