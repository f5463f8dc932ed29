#include "widgets/studio/studio_scene_type.h"

#include <QHash>

namespace widgets {

QColor StudioSceneType::color(qint64 sceneType) {
    switch (sceneType) {
        case 1:
            return QColor(0xFF, 0xC1, 0x07);  // amber
        case 2:
            return QColor(0x4C, 0xAF, 0x50);  // green
        case 3:
            return QColor(0xFF, 0x98, 0x00);  // orange
        case 4:
            return QColor(0x9C, 0x27, 0xB0);  // purple
        case 5:
            return QColor(0x00, 0x96, 0x88);  // teal
        case 6:
            return QColor(0xF4, 0x43, 0x36);  // red
        case 7:
            return QColor(0x21, 0x96, 0xF3);  // blue
        case 8:
            return QColor(0x79, 0x55, 0x48);  // brown
        case 9:
            return QColor(0x00, 0xBC, 0xD4);  // cyan
        case 10:
            return QColor(0x3F, 0x51, 0xB5);  // indigo
        case 11:
            return QColor(0xE0, 0x40, 0xFB);  // purple accent
        default:
            return QColor(0x9E, 0x9E, 0x9E);  // grey
    }
}

QColor StudioSceneType::leftColor(qint64 sceneType) {
    QColor c = color(sceneType);
    c.setAlpha(100);
    return c;
}

QColor StudioSceneType::rightColor(qint64 sceneType) {
    QColor c = color(sceneType);
    c.setAlpha(150);
    return c;
}

QString jsonKeyName(const QString& key) {
    static const QHash<QString, QString> kNames{
        {"outpatient-record", "门诊病历"}, {"hospital-record", "住院大病历"},
        {"first-note", "首次病程录"},      {"chief-note", "主任查房记录"},
        {"attend-note", "主治查房记录"},   {"routine-note", "查房记录"},
        {"dis-summary", "出院病历摘要"},   {"shift-summary", "交接班小结"},
        {"mdt-note", "MDT诊前病历"},       {"mdt-report", "MDT会诊报告"},
        {"tmp-pre-inquiry", "预问诊"},     {"tmp-inquiry", "问诊工作台"},
        {"tmp-record", "文书生成"},        {"tmp-expert", "数字专家"},
        {"tmp-mdt-expert", "数字专家"},    {"tmp-quiz", "智能问卷"},
        {"tmp-mdt", "MDT工作台"},          {"tmp-canvas", "画布工作台"},
        {"tmp-generate", "文书工作台"},    {"tmp-chat", "智能对话"},
        {"tmp-deep", "深度智能"},          {"consult-summary", "咨询小结"},
        {"consult-report", "咨询报告"},
    };
    return kNames.value(key, QStringLiteral("无"));
}

}  // namespace widgets
