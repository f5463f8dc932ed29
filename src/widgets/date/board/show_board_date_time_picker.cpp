#include "widgets/date/board/show_board_date_time_picker.h"

#include <QVBoxLayout>
#include <memory>

#include "framework/core/clock.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "widgets/date/board/single_board_date_time_content.h"

namespace widgets {

namespace {

// Between the sheet and the content: keeps the value the sheet returns on confirm.
class SingleBoardDateTimeWidget final : public QWidget {
public:
    SingleBoardDateTimeWidget(std::optional<QDateTime> initialDate, DateTimePickerType pickerType,
                              std::function<void(const QDateTime&)> onConfirm)
        : _date(initialDate.value_or(framework::Clock::now())) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        _content = new SingleBoardDateTimeContent(
            {.pickerType = pickerType,
             .initialDate = _date,
             .breakpoint = boardPickerBreakpoint,
             .callbacks = {
                 .onClose = [this, onConfirm] { onConfirm(_date); },
                 .onCloseUnchanged = [this](const QDateTime& d,
                                            const BoardDateTimeCommonResult*) { _date = d; },
                 .onChange = [this](const QDateTime& d) { _date = d; },
                 .onResult = [](const BoardDateTimeCommonResult&) {}}},
            this);
        layout->addWidget(_content);
        setFocusProxy(_content);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return _content->heightForWidth(width); }
    QSize sizeHint() const override { return _content->sizeHint(); }

private:
    QDateTime _date;
    SingleBoardDateTimeContent* _content;
};

}  // namespace

QCoro::Task<std::optional<QDateTime>> showBoardDateTimePicker(QWidget* context,
                                                              DateTimePickerType pickerType,
                                                              std::optional<QDateTime> initialDate,
                                                              bool isDismissible, bool enableDrag) {
    // Outlives this frame if the caller drops the task while the sheet is open.
    auto result = std::make_shared<std::optional<QDateTime>>();
    auto sheetRef = std::make_shared<QPointer<framework::BottomSheetOverlay>>();
    auto* picker = new SingleBoardDateTimeWidget(initialDate, pickerType,
                                                 [result, sheetRef](const QDateTime& date) {
                                                     if (!*sheetRef) return;
                                                     *result = date;
                                                     (*sheetRef)->close();
                                                 });
    framework::BottomSheetOverlay* sheet = framework::BottomSheetOverlay::openSizedToContent(
        context, picker, 1.0,
        {.dismissible = isDismissible,
         .draggable = enableDrag,
         .topRadius = 24,
         .background = BoardDateTimeOptionsExtension::getBackgroundColor(context),
         .keyboardPadding = true});
    *sheetRef = sheet;
    picker->setFocus(Qt::PopupFocusReason);  // Enter confirms at once
    co_await framework::signalOrGone(sheet, &framework::BottomSheetOverlay::closed);
    co_return *result;
}

QCoro::Task<std::optional<QDateTime>> showBoardDateTimePickerForDate(QWidget* context,
                                                                     QDateTime initialDate,
                                                                     bool enableDrag,
                                                                     bool isDismissible) {
    return showBoardDateTimePicker(context, DateTimePickerType::date, std::move(initialDate),
                                   isDismissible, enableDrag);
}

QCoro::Task<std::optional<QDateTime>> showBoardDateTimePickerForTime(QWidget* context,
                                                                     QDateTime initialDate,
                                                                     bool enableDrag,
                                                                     bool isDismissible) {
    return showBoardDateTimePicker(context, DateTimePickerType::time, std::move(initialDate),
                                   isDismissible, enableDrag);
}

QCoro::Task<std::optional<QDateTime>> showBoardDateTimePickerForDateTime(QWidget* context,
                                                                         bool enableDrag,
                                                                         bool isDismissible) {
    return showBoardDateTimePicker(context, DateTimePickerType::datetime, std::nullopt,
                                   isDismissible, enableDrag);
}

}  // namespace widgets
