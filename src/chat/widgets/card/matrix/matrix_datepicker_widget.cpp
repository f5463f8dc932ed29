#include "chat/widgets/card/matrix/matrix_datepicker_widget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "chat/widgets/card/matrix/matrix_question_frame.h"
#include "chat/widgets/card/sub_widgets/card_content_action_bar.h"
#include "framework/core/clock.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/utils/date_utils.h"
#include "widgets/date/board/show_board_date_time_picker.h"

namespace chat {

MatrixDatepickerWidget::MatrixDatepickerWidget(const QString& title,
                                               models::DatepickerNodeData node,
                                               models::CategoryItemData* record, QWidget* parent)
    : QWidget(parent), _node(std::move(node)), _record(record), _moment(framework::Clock::nowMs()) {
    if (_node.dateType == 2) _format = QStringLiteral("yyyy-MM-dd");
    if (_node.dateType == 3) _format = QStringLiteral("HH:mm");
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    _label = matrixChoiceLabel();
    column->addWidget(_label);
    column->addSpacing(8);
    auto* bar = new CardContentActionBar(
        {{.label = _node.dateType == 2 ? QStringLiteral("选择日期") : QStringLiteral("选择时间"),
          .icon = framework::kitIcon(QStringLiteral("clock"), Qt::white, 20),
          .onPressed = [this] { pick(); }}},
        180);
    _button = bar->buttons().value(0);
    column->addWidget(bar, 0, Qt::AlignHCenter);
    layOutMatrixQuestion(this, title, body, 30);
    show(framework::formatTime(_moment, QStringLiteral("/"), _format));
}

void MatrixDatepickerWidget::show(const QString& text) {
    _shown = text;
    _label->setText(matrixChoiceText(_shown));
    if (_record) _record->value = _shown;
}

void MatrixDatepickerWidget::applyPicked(const std::optional<QDateTime>& picked) {
    if (!picked) return;
    QDateTime moment = QDateTime::fromMSecsSinceEpoch(_moment);
    if (_node.dateType == 1) {
        moment = QDateTime(picked->date(), QTime(picked->time().hour(), picked->time().minute(),
                                                 moment.time().second(), moment.time().msec()));
    } else if (_node.dateType == 2) {
        moment = *picked;
    } else if (_node.dateType == 3) {
        moment.setTime(QTime(picked->time().hour(), picked->time().minute(), moment.time().second(),
                             moment.time().msec()));
    } else {
        return;
    }
    _moment = moment.toMSecsSinceEpoch();
    show(framework::formatTime(_moment, QStringLiteral("/"), _format));
}

void MatrixDatepickerWidget::pick() {
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(_moment);
    const auto apply = [this](std::optional<QDateTime> picked) { applyPicked(picked); };
    const QString what = QStringLiteral("matrix date picker");
    if (_node.dateType == 1) {
        framework::bindTo(this, widgets::showBoardDateTimePickerForDateTime(this), apply, what);
    } else if (_node.dateType == 2) {
        framework::bindTo(this, widgets::showBoardDateTimePickerForDate(this, now), apply, what);
    } else if (_node.dateType == 3) {
        framework::bindTo(this, widgets::showBoardDateTimePickerForTime(this, now), apply, what);
    }
}

}  // namespace chat
