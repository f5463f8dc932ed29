#include "models/hospital/admission_note_sections.h"

namespace models {

void addAdmissionNoteSections(RecordSectionText& text, const AdmissionNoteSections& s) {
    text.add(QStringLiteral("诊断"), s.diagnosis)
        .add(QStringLiteral("主诉"), s.chiefComplaint)
        .add(QStringLiteral("现病史"), s.hisPresent)
        .add(QStringLiteral("既往史"), s.hisPast)
        .add(QStringLiteral("个人史"), s.hisPersonal)
        .add(QStringLiteral("婚育史"), s.hisMarital)
        .add(QStringLiteral("月经史"), s.hisMenstrual)
        .add(QStringLiteral("家族史"), s.hisFamily)
        .add(QStringLiteral("体格检查"), s.exaPhysical)
        .add(QStringLiteral("辅助检查"), s.exaAuxiliary)
        .add(QStringLiteral("一般状况"), s.general)
        .add(QStringLiteral("认知"), s.cognitive)
        .add(QStringLiteral("情感"), s.emotional)
        .add(QStringLiteral("意志行为"), s.behavioral);
}

}  // namespace models
