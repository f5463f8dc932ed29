#include "models/hospital/torvanel/ora_patient_order.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kOraPatientOrderFields =
    json::fields<OraPatientOrder>("OraPatientOrder", json::field("id", &OraPatientOrder::id),
                                  json::field("inhospNo", &OraPatientOrder::inhospNo),
                                  json::field("patIdNo", &OraPatientOrder::patIdNo),
                                  json::field("patientNo", &OraPatientOrder::patientNo),
                                  json::field("inhospDept", &OraPatientOrder::inhospDept),
                                  json::field("deptCode", &OraPatientOrder::deptCode),
                                  json::field("orderType", &OraPatientOrder::orderType),
                                  json::field("orderContent", &OraPatientOrder::orderContent),
                                  json::field("freq", &OraPatientOrder::freq),
                                  json::field("startTime", &OraPatientOrder::startTime),
                                  json::field("endTime", &OraPatientOrder::endTime),
                                  json::field("recordDoctor", &OraPatientOrder::recordDoctor),
                                  json::field("doctorEmpi", &OraPatientOrder::doctorEmpi),
                                  json::field("recordTime", &OraPatientOrder::recordTime));

}  // namespace

QString OraPatientOrder::type() const { return QStringLiteral("order"); }
QString OraPatientOrder::time() const { return recordTime.value_or(QString()); }

OraPatientOrder OraPatientOrder::fromJson(const framework::Json& j) {
    return kOraPatientOrderFields.decode(j);
}
framework::Json OraPatientOrder::toJson() const { return kOraPatientOrderFields.encode(*this); }

namespace {

struct OrderKind {
    const char* code;
    const char* name;
    QRgb color;
};

constexpr OrderKind kOrderKinds[] = {
    {"1", "药品", 0xFF2196F3}, {"2", "治疗", 0xFF4CAF50}, {"3", "护理", 0xFF3F51B5},
    {"4", "检查", 0xFFFF9800}, {"5", "超声", 0xFF9C27B0},
};

const OrderKind* orderKind(const std::optional<QString>& code) {
    if (!code) return nullptr;
    for (const OrderKind& kind : kOrderKinds) {
        if (*code == QLatin1String(kind.code)) return &kind;
    }
    return nullptr;
}

}  // namespace

QString OraPatientOrder::typeName() const {
    if (const OrderKind* kind = orderKind(orderType)) return QString::fromUtf8(kind->name);
    return orderType.value_or(QStringLiteral("其他"));
}

QColor OraPatientOrder::typeColor() const {
    const OrderKind* kind = orderKind(orderType);
    return QColor::fromRgba(kind ? kind->color : 0xFF000000);
}

}  // namespace models
