#include "framework/constants/code_labels.h"

#include <QHash>

#include "framework/constants/app_colors.h"

namespace framework {

QColor UserStatus::toColor(int status) {
    QColor orange = QColor::fromRgba(0xFFFF9800);
    QColor grey = QColor::fromRgba(0xFF9E9E9E);
    switch (status) {
        case 0:
        case 5:
            orange.setAlpha(102);  // opacity 0.4
            return orange;
        case 2:
        case 3:
        case 4:
        case 6:
            grey.setAlpha(102);
            return grey;
        default:
            grey.setAlpha(26);  // opacity 0.1
            return grey;
    }
}

QString RecordProp::toName(const QString& key) {
    static const QHash<QString, QString> names = {
        {"inquiry", "问诊"},
        {"diagnosis", "诊断"},
        {"diagnosisCode", "编码"},
        {"chiefComplaint", "主诉"},
        {"hisPresent", "现病史"},
        {"hisPast", "既往史"},
        {"hisSurgery", "手术史"},
        {"hisAllergy", "过敏史"},
        {"hisPersonal", "个人史"},
        {"hisFamily", "家族史"},
        {"hisMarriage", "婚育史"},
        {"hisMenstrual", "月经史"},
        {"general", "一般情况"},
        {"insight", "自知力"},
        {"cognitive", "认知活动"},
        {"emotional", "情感活动"},
        {"behavioral", "意志行为"},
        {"exaPhysical", "体格检查"},
        {"exaAuxiliary", "辅助检查"},
        {"exaMental", "精神检查"},
        {"mainProblem", "主要问题"},
        {"mentalPsyState", "心理状态"},
        {"socialFunctioning", "社会功能"},
        {"psyAssessment", "心理评估"},
        {"caseConceptualization", "个案概念化"},
        {"treatmentPlan", "咨询计划"},
        {"treatmentProcess", "咨询过程记录"},
        {"evaluationFeedback", "评估反馈"},
        {"age", "年龄"},
        {"gender", "性别"},
        {"length", "长度"},
        {"score", "分数"},
        {"stars", "星数"},
        {"orders", "医嘱"},
        {"treatment", "治疗"},
        {"drugReport", "用药报告"},
        {"hisInfectious", "传染病史"},
        {"record", "病历"},
        {"inquiryRecord", "问诊点评"},
    };
    return names.value(key, QStringLiteral("Unknown"));
}

QStringList RecordProp::orderList() {
    return {"诊断",       "初步诊断", "诊断建议",     "编码",     "主诉",     "现病史",
            "既往史",     "手术史",   "过敏史",       "个人史",   "家族史",   "婚育史",
            "月经史",     "传染病史", "一般情况",     "自知力",   "认知活动", "情感活动",
            "意志行为",   "体格检查", "辅助检查",     "精神检查", "诊疗计划", "用药报告",
            "治疗",       "医嘱",     "主要问题",     "心理状态", "社会功能", "心理评估",
            "个案概念化", "咨询计划", "咨询过程记录", "评估反馈"};
}

QString FlowType::toName(int type, int subType) {
    switch (type) {
        case 1:
            return QStringLiteral("控制器");
        case 7:
            return QStringLiteral("问卷");
        case 8:
            return QStringLiteral("工具");
        case 39:
            switch (subType) {
                case 3:
                    return QStringLiteral("文书生成");
                case 6:
                    return QStringLiteral("工具");
                case 10:
                    return QStringLiteral("预问诊");
                case 11:
                    return QStringLiteral("智能体");
                case 12:
                    return QStringLiteral("辅助问诊");
                default:
                    return QStringLiteral("工作流");
            }
        default:
            return QStringLiteral("未知");
    }
}

QString ProductLine::toName(int code) {
    static const QStringList labels = {"所有", "通用", "科研", "教学", "助手", "咨询",
                                       "学校", "社区", "医院", "数疗", "家庭"};
    return code >= -1 && code <= 9 ? labels.at(code + 1) : QStringLiteral("未知");
}

QString TaskStatus::toName(int status) {
    static const QStringList labels = {"已废弃", "未开始", "进行中", "已完成",
                                       "已过期", "已保存", "审核中"};
    return status >= 0 && status < labels.size() ? labels.at(status) : QStringLiteral("未知");
}

QList<CommonStatus::Option> CommonStatus::getOptions() {
    return {{QStringLiteral("停用"), 0}, {QStringLiteral("正常"), 1}};
}

}  // namespace framework
