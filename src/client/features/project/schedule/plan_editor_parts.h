#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QTime>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "client/features/project/schedule/push_rule_model.h"
#include "framework/models/lobby/nav_category.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace framework {
class FormTextField;
class TextEditingController;
}  // namespace framework

namespace client {

// The pieces both push-plan editors are made of. UI thread.

// A box of its own around one section of an editor's form.
QWidget* planSection(QVBoxLayout** body);
// A bold title text of a section.
QLabel* planSectionTitle(const QString& text, int size = 20);
// A note line of an editor in `color`.
QLabel* planNote(const QString& text, const QColor& color);
// The notes under the count and interval fields ("24H下发次数" or "单日下发次数" as
// `countLabel`), under the validity field, and under the start and end day fields.
void addIntervalNotes(QVBoxLayout* body, const QString& countLabel);
void addAliveNote(QVBoxLayout* body);
void addStartDayNote(QVBoxLayout* body);
void addEndDayNote(QVBoxLayout* body);
// Option chips: the one carrying `selected` is checked; a press calls `onPick` with its value.
QWidget* planChips(const QList<std::pair<qint64, QString>>& options, qint64 selected,
                   const std::function<void(qint64)>& onPick);
// A number field of the form on `controller`, checked as `field` demands.
framework::FormTextField* planNumberField(const PushRuleModel::FieldSpec& field,
                                          const QString& hint,
                                          framework::TextEditingController* controller);
// The date range as "yyyy-MM-dd-yyyy-MM-dd", "--" for an end not chosen.
QString planRangeText(qint64 start, qint64 end);
// The daily window's time, empty while not set.
QString planTimeText(const std::optional<QTime>& time);
// The list of fixed times, each with a delete button, and the button "新增固定时间".
QWidget* planFixedTimes(const QList<QTime>& times, const std::function<void(QTime)>& onRemove,
                        const std::function<void()>& onAdd);
// The resources of a node as navigation content cards in a staggered grid, or "暂无资源".
QWidget* planResources(const framework::NavCategory& category, int maxCellWidth);

// The date range of a plan chosen on a calendar: the first selectable day is the range start
// when one is set, else today; the last is `lastDayMs` (without one, the first day + 3,650
// days); a first day after the last becomes the day before the last. Completes with local
// midnight of the first day and the last millisecond of the last, none when cancelled.
QCoro::Task<std::optional<std::pair<qint64, qint64>>> pickPlanRange(
    QWidget* context, qint64 rangeStart, std::optional<qint64> lastDayMs);

}  // namespace client
