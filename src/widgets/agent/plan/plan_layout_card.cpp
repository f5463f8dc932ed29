#include "widgets/agent/plan/plan_layout_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTabBar>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/decorated_box.h"
#include "framework/widgets/dialogs.h"
#include "widgets/agent/agent_card_title.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/agent/plan/plan_item_card.h"

namespace widgets {

namespace {

using framework::CalendarController;

const QColor kAssessment(0x19, 0x76, 0xD2);
const QColor kIntervention(0x38, 0x8E, 0x3C);
const QColor kAiGenerated(0xF5, 0x7C, 0x00);
const QColor kFromLibrary(0x00, 0x89, 0x7B);
const QColor kGrey(0x75, 0x75, 0x75);

framework::DecoratedBox* box(QWidget* child, QColor fill, framework::CornerRadii radii,
                             QMargins padding, QColor border = {}) {
    framework::BoxDecoration d;
    d.fill = [fill] { return fill; };
    d.radii = radii;
    d.padding = padding;
    if (border.isValid()) {
        d.borderColor = border;
        d.borderWidths = QMargins(1, 1, 1, 1);
    }
    return new framework::DecoratedBox(child, d);
}

QWidget* iconAndText(const QString& icon, const QString& text, const QColor& color, int size,
                     int weight = 400) {
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(cardIcon(icon, color, size + 2));
    auto* label = cardLabel(text, cardStyle(size, color, weight));
    label->setWordWrap(false);
    row->addWidget(label);
    return host;
}

QWidget* statItem(const QString& icon, const QString& value, const QString& label,
                  const QColor& color) {
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(box(cardIcon(icon, color, 16), framework::colorWithAlpha(color, 26),
                       framework::CornerRadii::all(6), QMargins(6, 6, 6, 6)));
    auto* texts = new QWidget;
    auto* column = cardColumn(texts, 0);
    auto* number = cardLabel(value, cardStyle(15, color, 700));
    number->setWordWrap(false);
    column->addWidget(number);
    auto* caption = cardLabel(label, cardStyle(11, kGrey));
    caption->setWordWrap(false);
    column->addWidget(caption);
    row->addWidget(texts);
    host->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return host;
}

QWidget* buildStats(const models::PlanStats& stats) {
    auto* host = new QWidget;
    auto* flow = new framework::FlowLayout(16, 8, host);
    const auto count = [](std::optional<qint64> v) { return QString::number(v.value_or(0)); };
    flow->addWidget(statItem(QStringLiteral("assignment"), count(stats.totalAssessments),
                             QStringLiteral("评估项"), kAssessment));
    flow->addWidget(statItem(QStringLiteral("self_improvement"), count(stats.totalInterventions),
                             QStringLiteral("干预项"), kIntervention));
    flow->addWidget(statItem(QStringLiteral("timer"), stats.totalHoursLabel(),
                             QStringLiteral("预计用时"), kGrey));
    flow->addWidget(statItem(QStringLiteral("article"), count(stats.fromLibraryCount),
                             QStringLiteral("来自资源库"), kFromLibrary));
    flow->addWidget(statItem(QStringLiteral("auto_awesome"), count(stats.aiGeneratedCount),
                             QStringLiteral("AI 生成"), kAiGenerated));
    return box(host, QColor(0xF5, 0xF5, 0xF5), framework::CornerRadii::all(8),
               QMargins(12, 10, 12, 10));
}

QWidget* pill(const QString& text, const QColor& color) {
    auto* label = cardLabel(text, cardStyle(12, color, 600));
    label->setWordWrap(false);
    auto* b = box(label, framework::colorWithAlpha(color, 26), framework::CornerRadii::all(10),
                  QMargins(8, 2, 8, 2));
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

// A segmented tab bar: tabs share the width; the selected one is a raised white pill with a
// bold dark label, the others grey; icon and label are centred together.
class SegmentTabBar : public QTabBar {
public:
    SegmentTabBar() {
        setExpanding(true);
        setDrawBase(false);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont f = font();
        f.setPixelSize(14);
        setFont(f);
    }

protected:
    QSize tabSizeHint(int index) const override {
        QFont bold = font();
        bold.setBold(true);
        return {QFontMetrics(bold).horizontalAdvance(tabText(index)) + 16 + 4 + 24, 36};
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < count(); ++i) {
            const bool selected = i == currentIndex();
            const QRectF pill = QRectF(tabRect(i)).adjusted(2, 0, -2, 0);
            if (selected) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(0, 0, 0, 20));
                painter.drawRoundedRect(pill.translated(0, 1), 8, 8);
                painter.setBrush(Qt::white);
                painter.drawRoundedRect(pill, 8, 8);
            }
            if (selected && hasFocus()) {
                painter.setPen(QPen(framework::AppColors::mainColor(), 1.5));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(pill.adjusted(1, 1, -1, -1), 7, 7);
            }
            QFont f = font();
            f.setBold(selected);
            painter.setFont(f);
            const int textWidth = QFontMetrics(f).horizontalAdvance(tabText(i));
            const double left = pill.center().x() - (16 + 4 + textWidth) / 2.0;
            painter.drawPixmap(QPointF(left, pill.center().y() - 8), tabIcon(i).pixmap(16, 16));
            painter.setPen(selected ? darkText() : kGrey);
            painter.drawText(QRectF(left + 20, pill.top(), textWidth + 1, pill.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, tabText(i));
        }
    }
};

QWidget* legendItem(const QColor& color, const QString& label) {
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* dot = box(new QWidget, color, framework::CornerRadii::all(4), QMargins());
    dot->setFixedSize(8, 8);
    row->addWidget(dot);
    row->addWidget(cardLabel(label, cardStyle(12, kGrey)));
    return host;
}

}  // namespace

PlanLayoutCard::PlanLayoutCard(models::PlanLayout plan, double width, QWidget* parent)
    : AgentCard(std::move(plan), width, parent), _calendar(new CalendarController(this)) {
    const QList<models::PlanWeek> weeks = _record.planWeeks();
    if (!weeks.isEmpty()) _expanded.insert(weeks.first().weekIndex.value_or(0));
    if (const auto start = _record.startDateTime()) _calendar->setDisplayDate(start->date());
    refresh();
}

QColor PlanLayoutCard::appointmentColor(const models::PlanItem& item) {
    if (item.sourceType == QStringLiteral("AI_GENERATED")) return kAiGenerated;
    if (item.itemType == QStringLiteral("ASSESSMENT")) return kAssessment;
    return kIntervention;
}

QList<framework::CalendarAppointment> PlanLayoutCard::_buildAppointments(
    const models::PlanLayout& plan, QList<models::PlanItem>* items) {
    QList<framework::CalendarAppointment> appointments;
    for (const models::PlanWeek& week : plan.planWeeks()) {
        for (const models::PlanItem& item : week.planItems()) {
            const auto scheduled = item.scheduledDateTime();
            if (!scheduled) continue;
            const QDateTime start(scheduled->date(), QTime(9, 0), Qt::LocalTime);
            framework::CalendarAppointment a;
            a.start = start;
            a.end = start.addSecs(item.estimatedMinutes.value_or(30) * 60);
            a.subject = item.title.value_or(QString());
            a.color = appointmentColor(item);
            a.key = int(appointments.size());
            appointments.append(a);
            if (items) items->append(item);
        }
    }
    return appointments;
}

void PlanLayoutCard::setTabIndex(int index) {
    _tab = index == 1 ? 1 : 0;
    refresh();
}

void PlanLayoutCard::toggleWeek(qint64 key) {
    if (!_expanded.remove(key)) _expanded.insert(key);
    refresh();
}

void PlanLayoutCard::setCalendarView(CalendarController::View view) {
    if (_calendar->view() == view) return;
    _calendar->setView(view);
    refresh();
}

void PlanLayoutCard::_showItemDetail(const models::PlanItem& item) {
    auto* content = new QWidget;
    auto* column = cardColumn(content, 8);
    column->setContentsMargins(12, 0, 12, 16);
    column->addWidget(new PlanItemCard(item));
    framework::BottomSheetOverlay::openSizedToContent(this, content);
}

QWidget* PlanLayoutCard::build() {
    auto* host = new QWidget;
    auto* column = cardColumn(host, 12);
    column->addWidget(new AgentCardTitle(QStringLiteral("event"), false,
                                         _record.title.value_or(QStringLiteral("日程规划"))));
    if (!_record.subtitle.value_or(QString()).isEmpty())
        column->addWidget(cardLabel(*_record.subtitle, cardStyle(13, kGrey)));
    if (!_record.summary.value_or(QString()).isEmpty()) {
        const QColor main = framework::AppColors::mainColor();
        auto* inner = new QWidget;
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(cardIcon(QStringLiteral("lightbulb_outline"), main, 18), 0, Qt::AlignTop);
        auto* summary = cardLabel(*_record.summary, cardStyle(13, main));
        summary->setObjectName(QStringLiteral("planSummary"));
        row->addWidget(summary, 1);
        column->addWidget(box(inner, framework::colorWithAlpha(main, 20),
                              framework::CornerRadii::all(8), QMargins(12, 10, 12, 10)));
    }
    if (_record.stats) column->addWidget(buildStats(*_record.stats));

    auto* tabs = new SegmentTabBar;
    tabs->setObjectName(QStringLiteral("planTabs"));
    const std::pair<QString, QString> tabLook[] = {
        {QStringLiteral("event"), QStringLiteral("日历视图")},
        {QStringLiteral("checklist"), QStringLiteral("周列表")}};
    for (int i = 0; i < 2; ++i) {
        tabs->addTab(framework::kitIcon(tabLook[i].first, i == _tab ? darkText() : kGrey, 16),
                     tabLook[i].second);
    }
    tabs->setCurrentIndex(_tab);
    QObject::connect(tabs, &QTabBar::currentChanged, this, [this](int i) { setTabIndex(i); });
    column->addWidget(
        box(tabs, QColor(0xEE, 0xEE, 0xEE), framework::CornerRadii::all(10), QMargins(4, 4, 4, 4)));

    column->addWidget(_tab == 0 ? buildCalendarView() : buildWeekListView());

    auto* issue = new framework::TextElevatedButton(
        QStringLiteral("一键下发"),
        [this] {
            auto confirm = framework::showConfirm(this, QStringLiteral("确认一键下发？"));
            // Either answer only closes the dialog: issuing sends nothing yet.
            framework::bindTo(
                this, std::move(confirm), [](std::optional<bool>) {},
                QStringLiteral("plan issue confirmation"));
        },
        24);
    issue->setObjectName(QStringLiteral("planIssue"));
    column->addWidget(issue, 0, Qt::AlignHCenter);

    framework::CommonContainerOptions options;
    options.noBorder = true;
    return new framework::CommonContainer(host, cardWidth(), options);
}

QWidget* PlanLayoutCard::buildCalendarView() {
    auto* host = new QWidget;
    auto* column = cardColumn(host, 8);
    auto* legend = new QWidget;
    auto* legendRow = new QHBoxLayout(legend);
    legendRow->setContentsMargins(0, 0, 0, 0);
    legendRow->setSpacing(12);
    legendRow->addWidget(legendItem(kAssessment, QStringLiteral("评估项")));
    legendRow->addWidget(legendItem(kIntervention, QStringLiteral("干预项")));
    legendRow->addWidget(legendItem(kAiGenerated, QStringLiteral("AI 生成")));
    legendRow->addStretch();
    column->addWidget(legend);

    _calendarItems.clear();
    auto* calendar = new framework::CalendarView(_calendar);
    calendar->setFixedHeight(420);
    calendar->setAppointments(_buildAppointments(_record, &_calendarItems));
    QObject::connect(calendar, &framework::CalendarView::tapped, this,
                     [this](const QList<framework::CalendarAppointment>& tapped) {
                         if (tapped.isEmpty()) return;
                         const int key = tapped.first().key;
                         if (key >= 0 && key < _calendarItems.size())
                             _showItemDetail(_calendarItems[key]);
                     });
    column->addWidget(calendar);

    auto* controls = new QWidget;
    auto* controlRow = new QHBoxLayout(controls);
    controlRow->setContentsMargins(0, 0, 0, 0);
    controlRow->setSpacing(8);
    controlRow->addStretch();
    const QColor main = framework::AppColors::mainColor();
    const std::tuple<CalendarController::View, QString, QString, QString> buttons[] = {
        {CalendarController::View::month, QStringLiteral("event"), QStringLiteral("月视图"),
         QStringLiteral("planMonthView")},
        {CalendarController::View::week, QStringLiteral("access_time"), QStringLiteral("周视图"),
         QStringLiteral("planWeekView")}};
    for (const auto& [view, icon, label, name] : buttons) {
        const bool active = _calendar->view() == view;
        auto* tap = new TapBox;
        tap->setObjectName(name);
        tap->setProperty("active", active);
        auto* inner = new QHBoxLayout(tap);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(iconAndText(icon, label, active ? main : kGrey, 13));
        controlRow->addWidget(
            box(tap, active ? framework::colorWithAlpha(main, 26) : QColor(0xF5, 0xF5, 0xF5),
                framework::CornerRadii::all(6), QMargins(10, 4, 10, 4), active ? main : QColor()));
        QObject::connect(tap, &TapBox::tapped, this, [this, v = view] { setCalendarView(v); });
    }
    column->addWidget(controls);
    return host;
}

QWidget* PlanLayoutCard::buildWeekListView() {
    const QList<models::PlanWeek> weeks = _record.planWeeks();
    if (weeks.isEmpty()) {
        auto* empty = cardLabel(QStringLiteral("暂无计划内容"), cardStyle(14, kGrey));
        empty->setObjectName(QStringLiteral("planEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        return empty;
    }
    auto* host = new QWidget;
    auto* column = cardColumn(host, 8);
    for (const models::PlanWeek& week : weeks) column->addWidget(buildWeekSection(week));
    return host;
}

QWidget* PlanLayoutCard::buildWeekSection(const models::PlanWeek& week) {
    const qint64 key = week.weekIndex.value_or(0);
    const bool expanded = _expanded.contains(key);
    const QColor main = framework::AppColors::mainColor();
    const QList<models::PlanItem> items = week.planItems();

    auto* header = new TapBox;
    header->setObjectName(QStringLiteral("planWeekHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QString index = week.weekIndex ? QString::number(*week.weekIndex) : QStringLiteral("?");
    auto* badgeText = cardLabel(QStringLiteral("W") + index, cardStyle(12, Qt::white, 700));
    badgeText->setWordWrap(false);
    row->addWidget(box(badgeText, main, framework::CornerRadii::all(4), QMargins(6, 3, 6, 3)));
    auto* texts = new QWidget;
    auto* textColumn = cardColumn(texts, 2);
    auto* label = cardLabel(week.weekLabel.value_or(QStringLiteral("第 %1 周").arg(index)),
                            cardStyle(14, darkText(), 600));
    label->setObjectName(QStringLiteral("planWeekLabel"));
    textColumn->addWidget(label);
    if (!week.weekTheme.value_or(QString()).isEmpty())
        textColumn->addWidget(cardLabel(*week.weekTheme, cardStyle(12, kGrey)));
    row->addWidget(texts, 1);
    const auto assessments =
        std::count_if(items.begin(), items.end(), [](const auto& i) { return i.isAssessment(); });
    const auto interventions =
        std::count_if(items.begin(), items.end(), [](const auto& i) { return i.isIntervention(); });
    auto* blue = pill(QString::number(assessments), kAssessment);
    blue->setObjectName(QStringLiteral("planAssessmentCount"));
    auto* green = pill(QString::number(interventions), kIntervention);
    green->setObjectName(QStringLiteral("planInterventionCount"));
    row->addWidget(blue);
    row->addWidget(green);
    row->addWidget(cardIcon(
        expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), kGrey, 20));
    QObject::connect(header, &TapBox::tapped, this, [this, key] { toggleWeek(key); });

    auto* section = new QWidget;
    section->setProperty("expanded", expanded);
    auto* column = cardColumn(section, 0);
    column->addWidget(
        box(header, QColor(0xF5, 0xF5, 0xF5),
            expanded ? framework::CornerRadii{8, 8, 0, 0} : framework::CornerRadii::all(8),
            QMargins(12, 10, 12, 10)));
    if (expanded) {
        auto* list = new QWidget;
        auto* listColumn = cardColumn(list, 8);
        listColumn->setContentsMargins(8, 8, 8, 8);
        for (const models::PlanItem& item : items) listColumn->addWidget(new PlanItemCard(item));
        column->addWidget(box(list, Qt::white, framework::CornerRadii{0, 0, 8, 8}, QMargins(),
                              QColor(0xEE, 0xEE, 0xEE)));
    }
    return section;
}

}  // namespace widgets
