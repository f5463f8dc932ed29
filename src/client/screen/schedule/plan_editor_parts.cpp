#include "client/screen/schedule/plan_editor_parts.h"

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
    auto picking = framework::DateRangePickerDialog::pick(context, std::nullopt, first, last);
    const auto range = co_await std::move(picking);
    if (!range) co_return std::nullopt;
    co_return std::pair{framework::getSomeDayStart(range->first.startOfDay()),
                        framework::getSomeDayEnd(range->second.startOfDay())};
}

}  // namespace client
