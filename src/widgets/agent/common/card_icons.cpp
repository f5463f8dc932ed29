#include "widgets/agent/common/card_icons.h"

#include <QHash>

#include "framework/platform/kit_icon.h"

namespace widgets {

QString cardIconName(int codePoint) {
    static const QHash<int, QString> table = {
        {59933, QStringLiteral("summarize")},            // summaries and report abstracts
        {60030, QStringLiteral("summarize")},            // a summary
        {60115, QStringLiteral("history_edu")},          // case history
        {60215, QStringLiteral("medication")},           // medication history
        {60344, QStringLiteral("label")},                // an outline item
        {60468, QStringLiteral("group_work")},           // syndromes, symptoms grouped
        {60494, QStringLiteral("assignment")},           // a treatment plan
        {60742, QStringLiteral("history")},              // the course of the illness
        {60748, QStringLiteral("flag")},                 // counselling goals
        {60861, QStringLiteral("difference")},           // differential diagnoses
        {60902, QStringLiteral("account_tree")},         // an outline
        {60935, QStringLiteral("assignment")},           // treatment phases
        {61485, QStringLiteral("person")},               // basic information
        {61491, QStringLiteral("self_improvement")},     // psychotherapy
        {61493, QStringLiteral("psychology")},           // TMS schemes
        {61509, QStringLiteral("chat_bubble_outline")},  // inquiry advice, counselling reasons
        {61514, QStringLiteral("science")},              // examination strategy
        {62036, QStringLiteral("people")},               // experts
        {62386, QStringLiteral("medical_services")},     // suggested diagnoses
        {62394, QStringLiteral("face")},                 // symptoms a person shows
        {62595, QStringLiteral("checklist")},            // inquiry completion
        {62645, QStringLiteral("touch_app")},            // physical therapy
        {62855, QStringLiteral("fact_check")},           // expert reports
    };
    return table.value(codePoint);
}

QPixmap cardIconPixmap(const QString& icon, const QColor& color, int size, qreal dpr) {
    bool isNumber = false;
    const int codePoint = icon.toInt(&isNumber);
    const QString name = isNumber ? cardIconName(codePoint) : icon;
    return framework::kitIconPixmap(name, color, size, dpr);
}

}  // namespace widgets
