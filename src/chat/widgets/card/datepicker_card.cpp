#include "chat/widgets/card/datepicker_card.h"

#include <QTimer>
#include <QVBoxLayout>

#include "chat/widgets/card/card_side_effects.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_date_input.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "framework/core/clock.h"
#include "framework/platform/owner_bound.h"
#include "framework/utils/date_utils.h"
#include "widgets/date/board/show_board_date_time_picker.h"

namespace chat {

QString DatepickerCard::formatFor(qint64 dateType) {
    switch (dateType) {
        case 2:
            return QStringLiteral("yyyy-MM-dd");
        case 3:
            return QStringLiteral("HH:mm");
        default:
            return QStringLiteral("yyyy-MM-dd HH:mm");
    }
}

QDateTime DatepickerCard::merged(qint64 dateType, const QDateTime& current,
                                 const QDateTime& picked) {
    const QTime now = current.time();
    const QTime pickedTime = picked.time();
    switch (dateType) {
        case 1:
            return QDateTime(picked.date(), QTime(pickedTime.hour(), pickedTime.minute(),
                                                  now.second(), now.msec()));
        case 3:
            return QDateTime(current.date(), QTime(pickedTime.hour(), pickedTime.minute(),
                                                   now.second(), now.msec()));
        default:
            return picked;
    }
}

DatepickerCard::Picker DatepickerCard::boardPicker() {
    return [](QWidget* context, qint64 dateType,
              QDateTime current) -> QCoro::Task<std::optional<QDateTime>> {
        switch (dateType) {
            case 1:
                return widgets::showBoardDateTimePickerForDateTime(context, false, false);
            case 2:
                return widgets::showBoardDateTimePickerForDate(context, current, false, false);
            default:
                return widgets::showBoardDateTimePickerForTime(context, current, false, false);
        }
    };
}

DatepickerCard::DatepickerCard(models::DatepickerMessage message, Submit onSubmit,
                               std::shared_ptr<ChatMgr> mgr, Picker picker, QWidget* parent)
    : QWidget(parent),
      _message(std::move(message)),
      _onSubmit(std::move(onSubmit)),
      _picker(picker ? std::move(picker) : boardPicker()),
      _millis(framework::Clock::nowMs()) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    const QString label =
        QStringLiteral("选择") +
        (_message.info.dateType == 2 ? QStringLiteral("日期") : QStringLiteral("时间"));
    _input = new CardDateInput(QString(), label, [this] { pick(); });
    column->addWidget(_input);
    // At the top: the footer is pinned over the lower end of the body, which the space below
    // the input leaves to it.
    column->addStretch();

    QList<CardActionSpec> actions{CardActionSpec::confirmAction([this] {
        if (_onSubmit) _onSubmit(_shownText, _millis);
    })};
    if (_message.returnable) {
        actions.append(CardActionSpec::backAction(
            [mgr, node = _message.nodeId] { CardSideEffects::triggerBackOf(mgr, node); }));
    }
    _bar = new CardActionBar(actions, {.padding = QMargins(16, 8, 16, 8)});
    auto* stage = new CardStageContainer(CardStage::anchoredFooter, body, _bar, {}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);

    // After the first frame the node's date type and the formatted value.
    QTimer::singleShot(0, this, [this] {
        _dateType = _message.info.dateType;
        _format = formatFor(_dateType);
        showValue();
    });
}

void DatepickerCard::showValue() {
    _shownText = framework::formatTime(_millis, QStringLiteral("/"), _format);
    _input->setShownText(_shownText);
}

void DatepickerCard::pick() {
    if (_dateType < 1 || _dateType > 3) return;
    const QDateTime current = QDateTime::fromMSecsSinceEpoch(_millis);
    const qint64 type = _dateType;
    framework::bindTo(
        this, _picker(this, type, current),
        [this, type, current](std::optional<QDateTime> picked) {
            if (!picked) return;
            _millis = merged(type, current, *picked).toMSecsSinceEpoch();
            showValue();
        },
        QStringLiteral("date pick"));
}

}  // namespace chat
