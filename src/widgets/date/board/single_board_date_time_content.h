#pragma once

#include <QPointer>
#include <QWidget>

#include "widgets/date/board/board_date_time_content_state.h"
#include "widgets/date/board/board_date_time_header.h"

namespace widgets {

class PickerCalendarWidget;

struct SingleBoardDateTimeContentConfig {
    DateTimePickerType pickerType = DateTimePickerType::datetime;
    QDateTime initialDate;
    double breakpoint = boardPickerBreakpoint;
    BoardDateTimeContentCallbacks callbacks;
};

// The board picker's content, built at its first width: the wide body from the breakpoint's width
// on, else the standard one, rebuilt when the width crosses it; its height (heightForWidth) follows
// the body, the calendar switch and the keyboard inset. Enter confirms. UI thread only.
class SingleBoardDateTimeContent : public QWidget {
    Q_OBJECT
public:
    explicit SingleBoardDateTimeContent(SingleBoardDateTimeContentConfig config,
                                        QWidget* parent = nullptr);
    ~SingleBoardDateTimeContent() override;

    BoardDatetimeContentState* state() const { return _state; }
    PickerCalendarWidget* body() const { return _body; }
    BoardDateTimeHeader* header() const { return _header; }
    bool isWide() const { return _wide; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build(bool wide);
    QWidget* headerFor(QWidget* parent);
    void refreshKeyboard();

    SingleBoardDateTimeContentConfig _config;
    BoardDatetimeContentState* _state;
    PickerCalendarWidget* _body = nullptr;
    QPointer<BoardDateTimeHeader> _header;
    bool _wide = true;
};

}  // namespace widgets
