#include "widgets/date/board/single_board_date_time_content.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "framework/widgets/keyboard_inset.h"
#include "widgets/date/board/board_date_time_header.h"
#include "widgets/date/board/date_time_util.h"
#include "widgets/date/board/picker_calendar_widget.h"

namespace widgets {

SingleBoardDateTimeContent::SingleBoardDateTimeContent(SingleBoardDateTimeContentConfig config,
                                                       QWidget* parent)
    : QWidget(parent),
      _config(std::move(config)),
      _state(new BoardDatetimeContentState(_config.pickerType, _config.initialDate,
                                           _config.callbacks, this)) {
    _state->setFocusScope(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setFocusPolicy(Qt::ClickFocus);  // keys reach it before a column has the focus
    connect(&framework::KeyboardInset::instance(), &framework::KeyboardInset::changed, this,
            &SingleBoardDateTimeContent::refreshKeyboard);
    connect(_state, &BoardDatetimeContentState::calendarAnimationChanged, this,
            [this] { updateGeometry(); });
    _state->setKeyboardHeight(framework::KeyboardInset::instance().inset());
}

SingleBoardDateTimeContent::~SingleBoardDateTimeContent() {
    // The body's wheels detach from the state's columns before the columns go.
    delete _body;
    _body = nullptr;
}

QWidget* SingleBoardDateTimeContent::headerFor(QWidget* parent) {
    auto* header = new BoardDateTimeHeader(
        {.wide = _wide,
         .dateState = _state->dateState(),
         .pickerType = _state->pickerType(),
         .onCalendar = [this] { _state->onCalendar(); },
         .onChangeDate = [this](const QDateTime& d) { _state->changeDate(d); },
         .onChangeTime = [this](const QDateTime& d) { _state->changeTime(d); },
         .onClose = [this] { _state->close(); },
         .backgroundColor = BoardDateTimeOptionsExtension::getBackgroundColor(this),
         .foregroundColor = BoardDateTimeOptionsExtension::getForegroundColor(this),
         .textColor = BoardDateTimeOptionsExtension::getTextColor(this),
         .activeColor = BoardDateTimeOptionsExtension::getActiveColor(this),
         .activeTextColor = BoardDateTimeOptionsExtension::activeTextColor(),
         .languages = BoardDateTimeOptions::standard().languages,
         .minimumDate = DateTimeUtil::defaultMinDate(),
         .maximumDate = DateTimeUtil::defaultMaxDate()},
        parent);
    _header = header;
    _state->setHeader(header);
    return header;
}

void SingleBoardDateTimeContent::build(bool wide) {
    _wide = wide;
    delete _body;
    PickerCalendarArgs args{
        .dateState = _state->dateState(),
        .options = &BoardDateTimeOptions::standard(),
        .pickerType = _state->pickerType(),
        .items = &_state->items(),
        .headerBuilder = [this](QWidget* parent) { return headerFor(parent); },
        .onChangeByCalendar = [this](const QDateTime& d) { _state->changeDate(d); },
        .onChangeByPicker = [this](BoardPickerItemOption& c,
                                   int i) { _state->onChangeByPicker(c, i); },
        .keyboardHeightRatio = [this] { return _state->keyboardHeightRatio(); },
        .closeKeyboard = [this] { _state->closeKeyboard(); },
        .onFieldFocusLost = [this](BoardPickerItemOption& c) { _state->yearKeyboardListener(c); }};
    if (wide) {
        _body = new PickerCalendarWideWidget(
            std::move(args), [this] { _state->closeKeyboard(); }, this);
    } else {
        _body = new PickerCalendarStandardWidget(
            std::move(args), _state->calendarAnimationController(),
            [this] { return _state->calendarAnimation(); }, this);
    }
    layout()->addWidget(_body);
    _body->setVisible(_state->openAnimation() > 0);
    updateGeometry();
}

int SingleBoardDateTimeContent::heightForWidth(int width) const {
    const double ratio = _state->keyboardHeightRatio();
    const int body =
        width >= _config.breakpoint
            ? PickerCalendarWideWidget::heightFor(_state->pickerType(), ratio)
            : PickerCalendarStandardWidget::heightFor(_state->calendarAnimation(), ratio);
    return qRound(body * _state->openAnimation());
}

QSize SingleBoardDateTimeContent::sizeHint() const {
    const int w = std::max(width(), 1);
    return {w, heightForWidth(w)};
}

void SingleBoardDateTimeContent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Built at the first width it gets, so that a sheet opening wide builds one body only.
    const bool wide = width() >= _config.breakpoint;
    if (!_body || wide != _wide) build(wide);
}

void SingleBoardDateTimeContent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!_body) build(width() >= _config.breakpoint);
}

void SingleBoardDateTimeContent::refreshKeyboard() {
    _state->setKeyboardHeight(framework::KeyboardInset::instance().inset());
    if (_body) _body->refresh();
    updateGeometry();
}

void SingleBoardDateTimeContent::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        _state->close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace widgets
