#include "client/features/project/schedule/plan_editor_parts.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/components/nav_content_item_card.h"
#include "framework/core/clock.h"
#include "framework/platform/date_picker_dialog.h"
#include "framework/platform/masonry_grid.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/theme/app_theme.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/form_text_field.h"
#include "framework/widgets/screen_furniture.h"

namespace client {

QWidget* planSection(QVBoxLayout** body) {
    auto* box = new QFrame();
    box->setObjectName(QStringLiteral("planSection"));
    box->setFrameShape(QFrame::StyledPanel);
    *body = new QVBoxLayout(box);
    (*body)->setContentsMargins(12, 10, 12, 10);
    return box;
}

QLabel* planSectionTitle(const QString& text, int size) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: %1px;").arg(size));
    return label;
}

QLabel* planNote(const QString& text, const QColor& color) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}

void addIntervalNotes(QVBoxLayout* body, const QString& countLabel) {
    const auto& kit = framework::AppTheme::tokens().kit;
    body->addWidget(planNote(QStringLiteral("* %1×间隔时间≤(下发结束时间-下发开始时间)\n"
                                            "* 下发结束时间-下发开始时间 >= %1*2")
                                 .arg(countLabel),
                             kit.red));
    body->addWidget(planNote(
        QStringLiteral("* 每天每次问卷下发的时间间隔。例：假设问卷开始下发时间为9：00，此处填写120"
                       "（分钟），表示每次问卷会在9：00-11：00、11：00-13：00 "
                       "、13：00-15：00……以120分钟为单位的时间区间内随机下发。"),
        kit.orange));
}

void addAliveNote(QVBoxLayout* body) {
    body->addWidget(
        planNote(QStringLiteral("* 被试者须在收到问卷的有效时间内完成，否则该次问卷作废。"),
                 framework::AppTheme::tokens().kit.orange));
}

void addStartDayNote(QVBoxLayout* body) {
    body->addWidget(planNote(
        QStringLiteral("* 用户注册进组之后第几天开始下发问卷,如果填的1,那当天就可以收到问卷,"
                       "如果填2,那进组第二天才能收到问卷"),
        framework::AppTheme::tokens().kit.orange));
}

void addEndDayNote(QVBoxLayout* body) {
    body->addWidget(
        planNote(QStringLiteral("* 用户注册进组之后第几天结束发该编排的问卷任务,如果填的1,"
                                "那只有进组第一天会下发,如果填的2,那第二天也会下发,以此类推,"
                                "注意不要小于开始下发天数"),
                 framework::AppTheme::tokens().kit.orange));
}

QWidget* planChips(const QList<std::pair<qint64, QString>>& options, qint64 selected,
                   const std::function<void(qint64)>& onPick) {
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const auto& [value, text] : options) {
        auto* chip = new QPushButton(text, row);
        chip->setCheckable(true);
        chip->setChecked(value == selected);
        chip->setObjectName(QStringLiteral("planChip"));
        QObject::connect(chip, &QPushButton::clicked, row, [onPick, chip, value = value] {
            chip->setChecked(true);  // the state comes back with the next rebuild
            onPick(value);
        });
        layout->addWidget(chip);
    }
    layout->addStretch(1);
    return row;
}

framework::FormTextField* planNumberField(const PushRuleModel::FieldSpec& field,
                                          const QString& hint,
                                          framework::TextEditingController* controller) {
    auto* input = new framework::FormTextField(
        field.name, field.label, controller->text(), 0, 0,
        {.controller = controller, .hint = hint, .keyboardType = framework::KeyboardType::Number});
    input->field()->setValidator([field](const QVariant& value) {
        return PushRuleModel::checkField(field, value.toString());
    });
    return input;
}

QString planRangeText(qint64 start, qint64 end) {
    auto day = [](qint64 ms) {
        return ms == 0 ? QStringLiteral("--")
                       : QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd"));
    };
    return day(start) + QStringLiteral("-") + day(end);
}

QString planTimeText(const std::optional<QTime>& time) {
    return framework::formatTimeOfDay(time).value_or(QString());
}

QWidget* planFixedTimes(const QList<QTime>& times, const std::function<void(QTime)>& onRemove,
                        const std::function<void()>& onAdd) {
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("  固定下发时间"), row));
    for (const QTime& time : times) {
        auto* text = new QLabel(time.toString(QStringLiteral("HH:mm")), row);
        text->setObjectName(QStringLiteral("fixedTime"));
        layout->addWidget(text);
        auto* remove = new QToolButton(row);
        remove->setText(QStringLiteral("✕"));
        remove->setObjectName(QStringLiteral("removeFixedTime"));
        QObject::connect(remove, &QToolButton::clicked, row, [onRemove, time] { onRemove(time); });
        layout->addWidget(remove);
    }
    auto* add = new QPushButton(QStringLiteral("新增固定时间"), row);
    QObject::connect(add, &QPushButton::clicked, row, [onAdd] { onAdd(); });
    layout->addWidget(add);
    layout->addStretch(1);
    return row;
}

QWidget* planResources(const framework::NavCategory& category, int maxCellWidth) {
    if (category.list.isEmpty()) {
        return new framework::Empty(QStringLiteral("暂无资源"), {.paddingTop = 10});
    }
    auto* grid = new QWidget();
    auto* masonry = new framework::MasonryGrid(maxCellWidth, 10, grid);
    for (const auto& entry : category.list) {
        masonry->addWidget(new framework::NavContentItemCard(entry, {.hideFooter = true}));
    }
    return grid;
}

QCoro::Task<std::optional<std::pair<qint64, qint64>>> pickPlanRange(
    QWidget* context, qint64 rangeStart, std::optional<qint64> lastDayMs) {
    QDate first = rangeStart != 0 ? QDateTime::fromMSecsSinceEpoch(rangeStart).date()
                                  : framework::Clock::now().date();
    const QDate last =
        lastDayMs ? QDateTime::fromMSecsSinceEpoch(*lastDayMs).date() : first.addDays(3650);
    if (first > last) first = last.addDays(-1);
    auto picking = framework::CalendarRangePickerDialog::pick(context, std::nullopt, first, last);
    const auto range = co_await std::move(picking);
    if (!range) co_return std::nullopt;
    co_return std::pair{framework::getSomeDayStart(range->first.startOfDay()),
                        framework::getSomeDayEnd(range->second.startOfDay())};
}

}  // namespace client
