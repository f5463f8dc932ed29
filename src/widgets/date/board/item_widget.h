#pragma once

#include <QLineEdit>
#include <QMap>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <optional>

#include "widgets/date/board/board_picker_item_option.h"

namespace widgets {

// The text field of a column. Focus checks compare exact classes, so subclasses do not count.
class PickerItemLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

struct ItemWidgetConfig {
    BoardPickerItemOption* option = nullptr;  // outlives the wheel
    std::function<void(int index)> onChange;  // a committed index
    QColor foregroundColor;
    std::optional<QColor> textColor;
    std::function<bool()> showedKeyboard;  // the keyboard covers over half its allowance
    bool wide = false;
};

// One column as a painted wheel of 44 px rows (7 visible when wide, else 5) with a highlight
// band, over which a tap on the centre row opens a text field. Dragging, the mouse wheel (one
// row a notch) and taps on other rows move it; it always comes to rest on a row and reports
// the row through onChange when it stops; a fling runs on and decelerates onto a row. Tab
// focuses the column's text field. Typed numbers move it after 200 ms; on leaving the
// field a number that is not listed flashes the band red and restores the field. Its timers
// die with it. UI thread only.
class ItemWidget : public QWidget, public BoardPickerItemState {
    Q_OBJECT
public:
    static constexpr int itemExtent = 44;

    explicit ItemWidget(ItemWidgetConfig config, QWidget* parent = nullptr);
    ~ItemWidget() override;

    int wheelCount() const { return _config.wide ? 7 : 5; }
    const QMap<int, int>& map() const { return _map; }
    int selectedIndex() const { return _selectedIndex; }
    bool isTextEditing() const { return _isTextEditing; }
    PickerItemLineEdit* textField() const { return _edit; }
    QColor correctColor() const;
    // The row the wheel shows at its centre now.
    int shownIndex() const;
    bool isAnimating() const { return _scroll.state() == QAbstractAnimation::Running; }
    // Running on after a fast drag.
    bool isFlinging() const;

    // Opens the text field and gives it the keyboard focus, as the keyboard menu and Tab do.
    void focusField();
    // The wheel or its text field holds the focus.
    bool hasColumnFocus() const;

    void toAnimateChange(int index);
    void animateTo(int index) override { toAnimateChange(index); }
    void updateState(const QMap<int, int>& map, int selectedIndex) override;
    QString inputText() const override { return _edit->text(); }
    void setInputText(const QString& text) override { _edit->setText(text); }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The text field lost the focus, after the typed value was taken.
    void fieldFocusLost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRect wheelBox() const;
    QRect centreRow() const;
    void scrollTo(double offset);
    void settle();
    void onWheelChanged(int index);
    void setText();
    void onChangeText(const QString& text);
    void changeText(const QString& text);
    std::optional<int> convertTextToIndex(const QString& text) const;
    void startTextEditing();
    void updateFocusNode();
    void flash();

    ItemWidgetConfig _config;
    QMap<int, int> _map;
    int _selectedIndex = 0;
    bool _isTextEditing = false;
    double _offset = 0;  // scroll position in pixels, row i at i * 44
    QVariantAnimation _scroll;
    QVariantAnimation _correct;
    PickerItemLineEdit* _edit;
    QTimer* _inputTimer;
    QTimer* _textSyncTimer;
    std::optional<int> _pendingInput;
    std::optional<QPointF> _pressAt;
    double _pressOffset = 0;
    bool _dragged = false;
    // Recent drag samples (time in ms, offset) for the release velocity.
    QList<std::pair<qint64, double>> _samples;
};

}  // namespace widgets
