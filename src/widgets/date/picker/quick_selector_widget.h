#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "widgets/date/picker/date_range.h"

namespace widgets {

// The quick ranges as a painted list, rows 40 high: a 4 x 20 marker, filled with the primary
// colour for the range equal to the selection, then the label. A press on a row calls `onSelect`
// with its range; with the focus, Up and Down move a ring over the rows (from the marked one)
// and Enter or Space selects the row under it.
class QuickSelectorWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 40;

    QuickSelectorWidget(QList<QuickDateRange> ranges,
                        std::function<void(const std::optional<DateRange>&)> onSelect,
                        QWidget* parent = nullptr);

    void setRanges(QList<QuickDateRange> ranges);
    void setSelected(std::optional<DateRange> selected);
    // The row whose marker is filled, -1 for none.
    int markedRow() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QList<QuickDateRange> _ranges;
    std::function<void(const std::optional<DateRange>&)> _onSelect;
    std::optional<DateRange> _selected;
    int _cursor = -1;  // the row the focus ring marks
};

}  // namespace widgets
