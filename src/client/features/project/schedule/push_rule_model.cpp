#include "client/features/project/schedule/push_rule_model.h"

#include "client/features/common/schedule_logging.h"
#include "framework/theme/theme_tokens.h"
#include "framework/utils/date_utils.h"
#include "research/models/task_rule_config.h"

namespace client {

namespace {

constexpr qint64 kMinute = 60'000;
constexpr int kMaxFieldLength = 11;

framework::Json jsonOfVariant(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return value.toLongLong();
        case QMetaType::Double:
            return value.toDouble();
        default:
            return value.isNull() ? framework::Json() : framework::Json(value.toString());
    }
}

// A whole number read from the form: `fallback` when absent or empty, none when not a number.
std::optional<qint64> formNumber(const QVariantMap& values, const QString& name, qint64 fallback) {
    const QVariant value = values.value(name);
    if (value.isNull() || value.toString().isEmpty()) return fallback;
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return number;
}

qint64 wholeOr(const QString& text, qint64 fallback) {
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? number : fallback;
}

qint64 optionalMs(const std::optional<QTime>& time) { return time ? timeOfDayMs(*time) : 0; }

}  // namespace

QString startTypeLabel(qint64 type) {
    switch (type) {
        case 1:
            return QStringLiteral("同组统一日期始发");
        case 2:
            return QStringLiteral("推送任务");
        case 3:
            return QStringLiteral("按被试入组时间始发");
        default:
            return QStringLiteral("统一固定日期始发");
    }
}

QString planStatusLabel(qint64 status) {
    switch (status) {
        case 0:
            return QStringLiteral("未启动");
        case 1:
            return QStringLiteral("进行中");
        case 2:
            return QStringLiteral("已结束");
        case 3:
            return QStringLiteral("已禁用");
        default:
            return QStringLiteral("未配置");
    }
}

QString executeTypeLabel(qint64 type) {
    switch (type) {
        case 1:
            return QStringLiteral("单次任务");
        case 2:
            return QStringLiteral("循环任务");
        default:
            return QStringLiteral("一次性") + QStringLiteral("任务");
    }
}

QString cycleUnitWord(qint64 unit) {
    switch (unit) {
        case 0:
            return QStringLiteral("毫秒");
        case 2:
            return QStringLiteral("月");
        case 3:
            return QStringLiteral("年");
        default:
            return QStringLiteral("天");
    }
}

qint64 timeOfDayMs(const QTime& time) {
    if (!time.isValid()) return 0;
    return qint64(time.hour()) * 3'600'000 + qint64(time.minute()) * kMinute;
}

PushRuleModel::PushRuleModel(Variant variant) : _variant(variant) {}

QVariantMap PushRuleModel::formatInitVal(
    const std::optional<research::TaskScheduleQueryRes>& result, bool formShown) {
    QVariantMap writes;
    if (!result || !result->taskConfig) {
        status = -1;
        return writes;
    }
    const research::TaskSchedule& plan = *result->taskConfig;
    status = plan.status;
    planId = plan.id;
    rangeStart = plan.startTime;
    rangeEnd = plan.endTime;
    startType = plan.type;
    storedStartType = plan.type;
    timeType = plan.timeType;
    pushEnabled = plan.pushEnable == 1;
    if (plan.ruleConfig.isEmpty()) return writes;
    try {
        applyRule(plan, formShown, writes);
    } catch (const std::exception& error) {
        qCDebug(lcSchedule).noquote() << QStringLiteral("转换配置发生错误 ") + error.what();
    }
    return writes;
}

QVariantMap PushRuleModel::formatInitVal(const std::optional<research::TaskSchedule>& plan,
                                         bool formShown) {
    QVariantMap writes;
    loadedPlan = plan;
    if (!plan) {
        status = -1;
        return writes;
    }
    qCDebug(lcSchedule).noquote() << QStringLiteral("加载的数据 ") << plan->id;
    status = plan->status;
    startType = plan->type;
    rangeStart = plan->startTime;
    rangeEnd = plan->endTime;
    pushEnabled = plan->pushEnable == 1;
    if (plan->ruleConfig.isEmpty()) return writes;
    try {
        applyRule(*plan, formShown, writes);
    } catch (const std::exception& error) {
        qCDebug(lcSchedule).noquote() << QStringLiteral("转换配置发生错误 ") + error.what();
    }
    return writes;
}

void PushRuleModel::applyRule(const research::TaskSchedule& plan, bool formShown,
                              QVariantMap& writes) {
    const research::TaskRuleConfig rule =
        research::TaskRuleConfig::fromJson(framework::json::parse(plan.ruleConfig));
    executeType = rule.executeType;
    if (_variant == Variant::subjectPlan) timeType = plan.timeType;
    windowStart = framework::millSec2TimeOfDay(plan.activeStartTime);
    windowEnd = framework::millSec2TimeOfDay(plan.activeEndTime);
    staticTimes.clear();
    for (qint64 ms : rule.staticTimes) staticTimes.append(framework::millSec2TimeOfDay(ms));
    if (formShown) {
        writes.insert(QStringLiteral("executeType"), executeType);
        writes.insert(QStringLiteral("intervalTime"), QString::number(plan.intervalTime / kMinute));
        writes.insert(QStringLiteral("aliveTime"), QString::number(rule.aliveTime / kMinute));
        writes.insert(QStringLiteral("pushEnable"), plan.pushEnable);
        writes.insert(QStringLiteral("total"), QString::number(plan.total));
        writes.insert(QStringLiteral("planStartDay"), QString::number(plan.planStartDay));
        writes.insert(QStringLiteral("planEndDay"), QString::number(plan.planEndDay));
    }
    texts.insert(QStringLiteral("intervalTime"), QString::number(plan.intervalTime / kMinute));
    texts.insert(QStringLiteral("aliveTime"), QString::number(rule.aliveTime / kMinute));
    texts.insert(QStringLiteral("total"),
                 plan.total == 0 ? QStringLiteral("1") : QString::number(plan.total));
    texts.insert(QStringLiteral("planStartDay"), QString::number(plan.planStartDay));
    texts.insert(QStringLiteral("planEndDay"), QString::number(plan.planEndDay));
    // Plans stored before fixed times existed: one issue in a two-minute window.
    if (plan.intervalTime / kMinute == 1 &&
        (plan.activeEndTime - plan.activeStartTime) / kMinute == 2 && plan.total == 1 &&
        executeType == 1) {
        windowStart = framework::millSec2TimeOfDay(plan.activeStartTime + kMinute);
        if (staticTimes.isEmpty()) staticTimes.append(*windowStart);
    }
    if (_variant == Variant::subjectPlan) return;
    if (plan.resetIntervalTime == 86'400'000 && plan.resetIntervalUnit == 0) {
        // A day stored in milliseconds, before the unit existed.
        cycleUnit = 1;
        texts.insert(QStringLiteral("resetIntervalTime"), QStringLiteral("1"));
        if (formShown) writes.insert(QStringLiteral("resetIntervalTime"), 1);
    } else {
        cycleUnit = plan.resetIntervalUnit;
        texts.insert(QStringLiteral("resetIntervalTime"), QString::number(plan.resetIntervalTime));
    }
}

QList<PushRuleModel::FieldSpec> PushRuleModel::allFields() const {
    if (_variant == Variant::subjectPlan) {
        return {{QStringLiteral("total"), QStringLiteral("单日下发次数"), 1},
                {QStringLiteral("intervalTime"), QStringLiteral("间隔时长(分)"), 1},
                {QStringLiteral("aliveTime"), QStringLiteral("有效时间(分)"), 1},
                {QStringLiteral("planStartDay"), QStringLiteral("第几天开始下发(天)"), 1},
                {QStringLiteral("planEndDay"), QStringLiteral("到第几天结束下发(天)"), 1}};
    }
    return {{QStringLiteral("total"), QStringLiteral("24H下发次数"), 1},
            {QStringLiteral("intervalTime"), QStringLiteral("间隔时长(分)"), 0},
            {QStringLiteral("aliveTime"), QStringLiteral("有效时间(分)"), 1},
            {QStringLiteral("resetIntervalTime"), QString(), 0},
            {QStringLiteral("planStartDay"), QStringLiteral("第几天开始下发(天)"), 1},
            {QStringLiteral("planEndDay"), QStringLiteral("到第几天结束下发(天)"), 1}};
}

QList<PushRuleModel::FieldSpec> PushRuleModel::shownFields() const {
    QList<FieldSpec> shown;
    for (const FieldSpec& field : allFields()) {
        const QString& name = field.name;
        bool visible = false;
        if (name == QLatin1String("total") || name == QLatin1String("intervalTime")) {
            visible = executeType == 1 && timeType == 1;
        } else if (name == QLatin1String("aliveTime") ||
                   name == QLatin1String("resetIntervalTime")) {
            visible = executeType == 1;
        } else if (name == QLatin1String("planStartDay")) {
            visible = startType == 3;
        } else if (name == QLatin1String("planEndDay")) {
            visible = startType == 3 && executeType == 1;
        }
        if (visible) shown.append(field);
    }
    return shown;
}

std::optional<QString> PushRuleModel::checkField(const FieldSpec& field, const QString& text) {
    if (text.size() < field.minLength || text.size() > kMaxFieldLength) {
        return QStringLiteral("请输入正确的") + field.label;
    }
    return std::nullopt;
}

QList<qint64> PushRuleModel::formatStaticTimes() const {
    QList<qint64> out;
    for (const QTime& time : staticTimes) {
        const qint64 ms = timeOfDayMs(time);
        if (ms != 0) out.append(ms);
    }
    return out;
}

std::optional<QString> PushRuleModel::refuseNewStaticTime() const {
    if (executeType == 2 && staticTimes.size() == 1) {
        return QStringLiteral("循环任务仅支持设置一个固定时间");
    }
    return std::nullopt;
}

QTime PushRuleModel::newStaticTimeStart(const QTime& now) const {
    return staticTimes.isEmpty() ? now : staticTimes.last();
}

std::optional<QString> PushRuleModel::addStaticTime(const QTime& time) {
    if (!staticTimes.isEmpty()) {
        windowStart = staticTimes.first();
        if (timeOfDayMs(time) < timeOfDayMs(staticTimes.last()) + 10 * kMinute) {
            return QStringLiteral("新增的时间必须大于上一个时间10分钟");
        }
    }
    staticTimes.append(time);
    return std::nullopt;
}

void PushRuleModel::removeStaticTime(const QTime& time) {
    for (qsizetype i = 0; i < staticTimes.size(); ++i) {
        if (staticTimes[i].hour() == time.hour() && staticTimes[i].minute() == time.minute()) {
            staticTimes.removeAt(i);
            return;
        }
    }
}

bool PushRuleModel::timeTypeSwitchNeedsConfirm(qint64 type) const {
    return type == 1 && timeType != 1 && !staticTimes.isEmpty();
}

void PushRuleModel::setTimeType(qint64 type) {
    if (type == 1) staticTimes.clear();
    timeType = type;
}

std::optional<QString> PushRuleModel::setStartType(qint64 type) {
    if (type == 1 && planId > 0 && storedStartType == 3) {
        return QStringLiteral("暂不支持修改下发起始配置");
    }
    startType = type;
    return std::nullopt;
}

std::pair<QString, bool> PushRuleModel::liveCheck() const {
    const QString total = texts.value(QStringLiteral("total"));
    const QString interval = texts.value(QStringLiteral("intervalTime"));
    const QString alive = texts.value(QStringLiteral("aliveTime"));
    if (total.isEmpty() || interval.isEmpty() || alive.isEmpty() || !windowStart || !windowEnd) {
        return {QStringLiteral("请填写所有必填项"), true};
    }
    const qint64 count = wholeOr(total, 1);
    const qint64 minutes = wholeOr(interval, 0);
    if (count <= 0 || minutes < 0 || wholeOr(alive, 0) < 0) {
        return {QStringLiteral("请检查输入的总次数、间隔时间和存活时间"), false};
    }
    const qint64 needed = count * minutes;
    const qint64 available = (timeOfDayMs(*windowEnd) - timeOfDayMs(*windowStart)) / kMinute;
    if (needed > available) {
        return {QStringLiteral("总时间(%1分钟)超过了可用时间(%2分钟)").arg(needed).arg(available),
                false};
    }
    return {QStringLiteral("总时间: %1分钟, 可用时间: %2分钟").arg(needed).arg(available), true};
}

QString PushRuleModel::calculateTime() const { return liveCheck().first; }

QColor PushRuleModel::getTimeColor() const {
    const framework::KitColors kit;  // the kit's colours are the same in either brightness
    return liveCheck().second ? kit.green : kit.red;
}

PushRuleModel::SaveResult PushRuleModel::save(const QVariantMap& formValues) const {
    if (timeType == 2 && staticTimes.isEmpty()) {
        return Refusal{QStringLiteral("请至少设置一个固定下发时间")};
    }
    FieldErrors errors;
    for (const FieldSpec& field : shownFields()) {
        if (auto message = checkField(field, formValues.value(field.name).toString())) {
            errors.messages.insert(field.name, *message);
        }
    }
    if (!errors.messages.isEmpty()) return errors;
    const bool subject = _variant == Variant::subjectPlan;
    if (subject && !loadedPlan) return Refusal{QStringLiteral("配置加载失败")};

    // The numbers the checks and the body need; a text that is no whole number is named.
    QMap<QString, qint64> numbers;
    const QList<std::pair<QString, qint64>> defaults = {{QStringLiteral("aliveTime"), 0},
                                                        {QStringLiteral("intervalTime"), 0},
                                                        {QStringLiteral("total"), 1},
                                                        {QStringLiteral("planStartDay"), 0},
                                                        {QStringLiteral("planEndDay"), 0}};
    for (const auto& [name, fallback] : defaults) {
        const std::optional<qint64> number = formNumber(formValues, name, fallback);
        if (!number) {
            QString label;
            for (const FieldSpec& field : allFields()) {
                if (field.name == name) label = field.label;
            }
            return Refusal{QStringLiteral("请输入正确的") + label};
        }
        numbers.insert(name, *number);
    }
    const qint64 alive = numbers.value(QStringLiteral("aliveTime"));
    const qint64 interval = numbers.value(QStringLiteral("intervalTime"));
    const qint64 count = numbers.value(QStringLiteral("total"));
    const bool randomSingle = executeType == 1 && timeType == 1;
    if ((randomSingle && (count < 1 || interval < 0)) || (executeType == 1 && alive < 0)) {
        return Refusal{QStringLiteral("请检查输入的总次数、间隔时间和存活时间")};
    }

    const qint64 type = subject ? loadedPlan->type : startType;
    if (type == 3) {
        const qint64 startDay = numbers.value(QStringLiteral("planStartDay"));
        const qint64 endDay = numbers.value(QStringLiteral("planEndDay"));
        // A cyclic task has no end day on screen: only its start day is checked.
        const bool endShown = executeType == 1;
        if (startDay == 0 || (endShown && endDay == 0)) {
            return Refusal{QStringLiteral("编排开始天数和结束天数不能为0")};
        }
        if (endShown && endDay < startDay) {
            return Refusal{QStringLiteral("编排结束天数不能小于开始天数")};
        }
    }
    const bool update = subject || planId != 0;
    if (randomSingle) {
        const qint64 start = optionalMs(windowStart);
        const qint64 end = optionalMs(windowEnd);
        if (update && start >= end) {
            return Refusal{QStringLiteral("每日下发结束时间需大于每日下发开始时间。")};
        }
        const qint64 needed = interval > 0 ? count * interval : count * 2;
        if (needed > (end - start) / kMinute) {
            return Refusal{
                QStringLiteral("请检查并修改下发间隔时长和每日下发开始时间以及每日下发结束时间。")};
        }
    }

    framework::Json body = framework::Json::object();
    for (auto it = formValues.begin(); it != formValues.end(); ++it) {
        body[it.key().toStdString()] = jsonOfVariant(it.value());
    }
    body["groupId"] = subject ? loadedPlan->groupId : groupId;
    body["jsonId"] = subject ? loadedPlan->jsonId : jsonId;
    body["nodeId"] = nodeId;
    body["flowType"] = 26;
    body["type"] = type;
    if (!subject) body["executeType"] = executeType;
    body["timeType"] = timeType;
    body["productLine"] = 1;
    body["startTime"] = rangeStart;
    body["endTime"] = rangeEnd;
    body["pushEnable"] = pushEnabled ? 1 : 0;
    body["aliveTime"] = alive * kMinute;
    qint64 total = count;
    if (timeType == 2) {
        body["activeStartTime"] = timeOfDayMs(staticTimes.first());
        body["activeEndTime"] = timeOfDayMs(staticTimes.last());
        body["intervalTime"] = 300'000;
        total = staticTimes.size();
    } else {
        body["activeStartTime"] = optionalMs(windowStart);
        body["activeEndTime"] = optionalMs(windowEnd);
        body["intervalTime"] = interval * kMinute;
    }
    body["total"] = total;
    framework::Json rule = framework::Json::object();
    rule["executeType"] = executeType;
    rule["staticTimes"] = formatStaticTimes();
    rule["aliveTime"] = alive * kMinute;
    rule["total"] = total;
    body["ruleConfig"] = framework::json::dump(rule);
    if (!subject) body["resetIntervalUnit"] = cycleUnit;

    framework::Json pushConfig;  // null while the push switch is off
    if (pushEnabled) {
        pushConfig = body;
        pushConfig["ruleConfig"] =
            framework::json::dump(framework::Json{{"pushType", 1}, {"tplId", -1}});
    }
    if (update) body["id"] = planId;
    framework::Json request = framework::Json::object();
    request["taskConfig"] = body;
    request["pushConfig"] = pushConfig;
    if (!update) request["productLine"] = 1;

    if (subject) return Confirm{QString(), request};
    if (update) {
        return Confirm{QStringLiteral("确定更新计划配置吗?配置会同步更新给所有被试,"
                                      "如果被试今日已经执行完毕,则今日不会生效,请确定是否更新?"),
                       request};
    }
    return Confirm{QStringLiteral("确定新增编排类型为:【") + startTypeLabel(startType) +
                       QStringLiteral("】的计划配置吗?编排类型暂不支持修改,请确认是否新增?"),
                   request};
}

}  // namespace client
