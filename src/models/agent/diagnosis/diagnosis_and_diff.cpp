#include "models/agent/diagnosis/diagnosis_and_diff.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kDiagnosisAndDiffFields = json::fields<DiagnosisAndDiff>(
    "DiagnosisAndDiff", json::field("diagnoses", &DiagnosisAndDiff::diagnoses),
    json::field("differentialDiagnoses", &DiagnosisAndDiff::differentialDiagnoses));

DiagnosisAndDiff DiagnosisAndDiff::fromJson(const framework::Json& j) {
    return kDiagnosisAndDiffFields.decode(j);
}

framework::Json DiagnosisAndDiff::toJson() const { return kDiagnosisAndDiffFields.encode(*this); }

namespace {

void appendDiagnoses(QString& text, const char* heading, const QList<DiagnosisDetail>& list) {
    if (list.isEmpty()) return;
    text += QString::fromUtf8(heading);
    for (const DiagnosisDetail& d : list) {
        text += d.name + QStringLiteral(": ") + d.description.value_or(QString()) +
                QStringLiteral("\n");
    }
}

}  // namespace

QString DiagnosisAndDiff::content() const {
    QString text;
    appendDiagnoses(text, "诊断建议:\n", diagnoses);
    appendDiagnoses(text, "鉴别诊断:\n", differentialDiagnoses);
    return text;
}

}  // namespace models
