#include "client/features/project/schedule/push_plan_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "client/features/common/schedule_logging.h"
#include "client/features/project/schedule/push_rule_model.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/paginator.h"
#include "framework/theme/app_theme.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/containers.h"
#include "research/models/task_rule_config.h"

namespace client {

namespace {

constexpr qint64 kCardMinute = 60'000;

}  // namespace

QColor planStatusColour(qint64 status, bool subjectVariant) {
    const auto& kit = framework::AppTheme::tokens().kit;
    if (status < 0) return kit.red;
    switch (status) {
        case 0:
            return kit.orange;
        case 1:
            return kit.green;
        case 2:
            return subjectVariant ? kit.grey : kit.blue;
        case 3:
            return kit.grey;
        default:
            return kit.black;
    }
}

namespace {

// Palette and font rather than a style sheet: a card holds a dozen texts, and a page rebuilds
// twelve cards on every answer.
void paintText(QLabel* label, const QColor& color, int size, bool bold = false) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(size);
    font.setBold(bold);
    label->setFont(font);
}

QLabel* colouredLabel(const QString& text, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    paintText(label, color, size);
    return label;
}

QFrame* greyDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, framework::AppTheme::tokens().kit.grey300);
    line->setPalette(palette);
    return line;
}

QString dateOf(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

PlanRule PlanRuleCache::ruleOf(const research::TaskSchedule& plan) {
    const std::pair<qint64, qint64> key{plan.id, plan.updateTime};
    const auto found = _rules.constFind(key);
    if (found != _rules.constEnd()) return *found;
    PlanRule rule;
    try {
        const auto decoded =
            research::TaskRuleConfig::fromJson(framework::json::parse(plan.ruleConfig));
        rule = {decoded.executeType, decoded.aliveTime};
    } catch (const std::exception& error) {
        qCDebug(lcSchedule).noquote() << QStringLiteral("转换配置发生错误 ") + error.what();
    }
    _rules.insert(key, rule);
    return rule;
}

framework::ElidedLabel* scheduleTipText(const QString& text, int fontSize, const QColor& color) {
    auto* label = new framework::ElidedLabel(text, 1);
    paintText(label, color.isValid() ? color : framework::AppTheme::tokens().kit.grey, fontSize);
    return label;
}

std::optional<framework::NavCategory> categoryOf(const research::TaskSchedule& plan,
                                                 const QList<framework::NavCategory>& categories) {
    for (const framework::NavCategory& category : categories) {
        if (category.nodeId == plan.nodeId) return category;
    }
    return std::nullopt;
}

QString PushPlanCard::dailyTimeLine(const research::TaskSchedule& plan, qint64 dayStart) {
    auto at = [dayStart](qint64 offset) {
        return QDateTime::fromMSecsSinceEpoch(dayStart + offset).toString(QStringLiteral("HH:mm"));
    };
    if (plan.timeType == 1) {
        return QStringLiteral("24H下发时间: ") + at(plan.activeStartTime) + QStringLiteral(" - ") +
               at(plan.activeEndTime);
    }
    return QStringLiteral("24H下发时间: ") + at(plan.activeStartTime + kCardMinute);
}

QString PushPlanCard::taskName(const research::TaskSchedule& plan,
                               const std::optional<framework::NavCategory>& category) {
    return category ? category->text : QString::number(plan.id);
}

PushPlanCard::PushPlanCard(research::TaskSchedule plan, PlanRule rule, PushPlanCardOptions o,
                           QWidget* parent)
    : QWidget(parent), _plan(std::move(plan)) {
    const auto& kit = framework::AppTheme::tokens().kit;
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);

    // Head row.
    auto* head = new QHBoxLayout();
    QString titleText = taskName(_plan, o.category);
    if (o.subjectVariant && _plan.userSubject) {
        const QString number = _plan.userSubject->subjectNum.value_or(QString());
        titleText = (number.isEmpty() ? QStringLiteral("无编号") : number) + QStringLiteral("(") +
                    _plan.userSubject->name + QStringLiteral(")");
    }
    _title = new framework::ElidedLabel(titleText, 1, body);
    paintText(_title, framework::AppTheme::tokens().kit.black, 18, true);
    head->addWidget(_title, 1);
    head->addSpacing(10);
    QString subtitle = startTypeLabel(_plan.type);
    if (o.subjectVariant) {
        const qint64 enrolled = _plan.userSubject ? _plan.userSubject->baseTime : _plan.createTime;
        subtitle = QStringLiteral("入组时间: ") + framework::formatTime(enrolled);
    }
    _subtitle = colouredLabel(subtitle, kit.green, 16, body);
    head->addWidget(_subtitle);
    head->addStretch(1);
    const framework::IconTextButtonOptions iconOptions{
        .iconSize = 20, .mainAxisSize = framework::MainAxisSize::min};
    auto testOptions = iconOptions;
    if (!_plan.valid) testOptions.mainColor = kit.red;
    auto addTestAction = [&](const QString& label, int spinnerSize) {
        if (o.testing) {
            _spinner = new framework::CircularSpinner(spinnerSize, {}, body);
            head->addWidget(_spinner);
            return;
        }
        _testButton = new framework::IconTextButton(o.onTest, QStringLiteral("speed"), label,
                                                    testOptions, body);
        head->addWidget(_testButton);
    };
    if (o.subjectVariant) {
        _edit = new framework::IconTextButton(o.onEdit, QStringLiteral("edit"),
                                              QStringLiteral("编辑"), iconOptions, body);
        head->addWidget(_edit);
        addTestAction(QStringLiteral("预览"), 18);
    } else if (_plan.type == 3) {
        _subjectPlans =
            new framework::IconTextButton(o.onSubjectPlans, QStringLiteral("checklist"),
                                          QStringLiteral("被试计划"), iconOptions, body);
        head->addWidget(_subjectPlans);
    } else {
        addTestAction(QStringLiteral("试运行"), 16);
    }
    column->addLayout(head);
    column->addWidget(greyDivider(body));

    // Detail row.
    auto* details = new QHBoxLayout();
    auto addColumn = [&](const QStringList& lines, int width, int gap) {
        auto* lineColumn = new QVBoxLayout();
        lineColumn->setSpacing(gap);
        for (const QString& line : lines) {
            auto* label = scheduleTipText(line);
            if (width > 0) label->setFixedWidth(width);
            _details.append(label);
            lineColumn->addWidget(label);
        }
        details->addLayout(lineColumn);
        details->addStretch(1);
    };
    addColumn({executeTypeLabel(rule.executeType),
               QStringLiteral("推送开关: ") +
                   (_plan.pushEnable == 1 ? QStringLiteral("开启") : QStringLiteral("关闭"))},
              0, 5);
    addColumn(
        {dailyTimeLine(_plan, o.dayStart),
         QStringLiteral("下发时间总区间: ") + dateOf(_plan.startTime) + QStringLiteral(" - ") +
             dateOf(_plan.endTime),
         QStringLiteral("每 ") + QString::number(_plan.resetIntervalTime) + QStringLiteral(" ") +
             cycleUnitWord(_plan.resetIntervalUnit) + QStringLiteral("重置")},
        300, 2);
    if (rule.executeType == 2) {
        addColumn({QStringLiteral("下发次数: 1") + QStringLiteral(" 次"),
                   QStringLiteral("下发间隔时间: ") + QStringLiteral("--"),
                   QStringLiteral("下发后有效时间: ") + QStringLiteral("长期有效")},
                  180, 2);
    } else {
        addColumn(
            {QStringLiteral("24H下发次数: ") + QString::number(_plan.total) + QStringLiteral(" 次"),
             QStringLiteral("下发间隔时间: ") + QString::number(_plan.intervalTime / kCardMinute) +
                 QStringLiteral(" 分钟"),
             QStringLiteral("下发后有效时间: ") +
                 (rule.aliveTime == 0
                      ? QStringLiteral("长期有效")
                      : QString::number(rule.aliveTime / kCardMinute) + QStringLiteral(" 分钟"))},
            180, 2);
    }
    column->addLayout(details);
    column->addWidget(greyDivider(body));

    // Footer row.
    auto* footerWidget = new QWidget(body);
    footerWidget->setFixedHeight(o.subjectVariant ? 40 : 50);
    auto* footer = new QHBoxLayout(footerWidget);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(10);
    auto addFooter = [&](const QString& text, const QColor& color) {
        auto* label = colouredLabel(text, color, 14, footerWidget);
        _footer.append(label);
        footer->addWidget(label);
        return label;
    };
    addFooter(
        QStringLiteral("最近重置：") +
            (_plan.resetTime < 1 ? QStringLiteral("/") : framework::formatTime(_plan.resetTime)),
        kit.grey);
    addFooter(QStringLiteral("最近修改：") + _plan.updateTimeStr(), kit.grey);
    footer->addStretch(1);
    addFooter(QStringLiteral("执行状态："), kit.black);
    _status =
        addFooter(planStatusLabel(_plan.status), planStatusColour(_plan.status, o.subjectVariant));
    footer->addSpacing(15);
    if (_plan.status == 0) {
        _statusAction =
            new framework::TextElevatedButton(QStringLiteral("启动计划"), o.onStart, 0, body);
    } else if (_plan.status >= 1 && _plan.status <= 3) {
        _statusAction =
            new framework::TextElevatedButton(QStringLiteral("重新启动"), o.onRestart, 0, body);
    }
    if (_statusAction) footer->addWidget(_statusAction);
    column->addWidget(footerWidget);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new framework::CommonContainer(body, 0, {.margin = 4}, this));
}

QStringList PushPlanCard::details() const {
    QStringList out;
    for (const auto* label : _details) out.append(label->fullText());
    return out;
}

QStringList PushPlanCard::footerTexts() const {
    QStringList out;
    for (const auto* label : _footer) out.append(label->text());
    return out;
}

QWidget* planCardPage(const framework::PageResult<research::TaskSchedule>& page,
                      const std::function<QWidget*(const research::TaskSchedule&)>& card,
                      const std::function<void(int)>& onPage) {
    auto* box = new QWidget();
    auto* layout = new QVBoxLayout(box);
    auto* column = new QWidget();
    auto* cards = new QVBoxLayout(column);
    if (page.result) {
        for (const research::TaskSchedule& plan : *page.result) cards->addWidget(card(plan));
    }
    cards->addStretch(1);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(column);
    layout->addWidget(scroll, 1);
    auto* pages = new framework::Paginator();
    pages->setObjectName(QStringLiteral("planPages"));
    pages->setTotal(page.page.total, page.page.size);
    pages->setCurrentPage(int(page.page.current - 1));
    QObject::connect(pages, &framework::Paginator::pageChanged, box, onPage);
    layout->addWidget(pages);
    return box;
}

}  // namespace client
