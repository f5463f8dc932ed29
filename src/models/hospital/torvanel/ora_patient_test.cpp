#include "models/hospital/torvanel/ora_patient_test.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kOraPatientTestFields =
    json::fields<OraPatientTest>("OraPatientTest", json::field("id", &OraPatientTest::id),
                                 json::field("patIdNo", &OraPatientTest::patIdNo),
                                 json::field("patientNo", &OraPatientTest::patientNo),
                                 json::field("inhospNo", &OraPatientTest::inhospNo),
                                 json::field("outhospNo", &OraPatientTest::outhospNo),
                                 json::field("serialNo", &OraPatientTest::serialNo),
                                 json::field("testId", &OraPatientTest::testId),
                                 json::field("testName", &OraPatientTest::testName),
                                 json::field("testType", &OraPatientTest::testType),
                                 json::field("testStatus", &OraPatientTest::testStatus),
                                 json::field("colTime", &OraPatientTest::colTime),
                                 json::field("recTime", &OraPatientTest::recTime),
                                 json::field("repTime", &OraPatientTest::repTime),
                                 json::field("recordDoctor", &OraPatientTest::recordDoctor));

}  // namespace

QString OraPatientTest::type() const { return QStringLiteral("test"); }
QString OraPatientTest::time() const { return repTime.value_or(QString()); }

OraPatientTest OraPatientTest::fromJson(const framework::Json& j) {
    return kOraPatientTestFields.decode(j);
}
framework::Json OraPatientTest::toJson() const { return kOraPatientTestFields.encode(*this); }

}  // namespace models
