#pragma once

#include <QColor>
#include <QDate>
#include <QEasingCurve>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>

namespace widgets {

// Corner radii of a day's shape, the same at top and bottom of each side; a radius larger than
// half the shape rounds it fully.
struct TileCorners {
    int left = 0;
    int right = 0;
    friend bool operator==(const TileCorners&, const TileCorners&) = default;
};

// How one day is drawn: a band over the whole cell, a fill inside it, the number on top.
struct MonthGridCell {
    QColor textColor;
    bool bold = false;
    QColor bandColor;   // none when invalid or transparent
    QColor fillColor;   // none when invalid or transparent
    TileCorners inner;  // fill and tap area
    TileCorners outer;  // band
    bool tappable = false;
};

// One month: its 1st, the blank cells before it and one cell per day.
struct MonthGridPage {
    QDate month;
    int leading = 0;
    QList<MonthGridCell> cells;
};

// A painted month: an optional header row, the weekday row and a 7-column grid of days, for the
// month calendar of the board picker and the month views of the range picker. Pages turn by
// sliding the new one over the old one (300 ms); the widget never holds one child per day. A
// release on a tappable day of the page shown, while no turn runs, emits dayTapped. With the
// focus, a ring marks a day (at first the first filled one, else the 1st): the arrows move it
// within the month and Enter or Space taps it. UI thread only.
class MonthGridWidget : public QWidget {
    Q_OBJECT
public:
    struct Style {
        int top = 0;           // where the header row starts
        int headerHeight = 0;  // 0: no header
        int weekdayGap = 0;    // between header and weekday row
        int weekdayHeight = 20;
        QStringList weekdayNames;     // Sunday first
        QList<QColor> weekdayColors;  // Sunday first
        int weekdayTextSize = 10;
        int dayTextSize = 12;
        int cellExtent = 0;  // 0: a seventh of the width, square
        int cellInset = 0;   // the fill and the number sit this far inside the cell
    };

    explicit MonthGridWidget(Style style, QWidget* parent = nullptr);

    const Style& style() const { return _style; }
    const MonthGridPage& page() const { return _page; }
    int leading() const { return _page.leading; }
    int cellExtent() const;
    // The day's cell on the page shown; empty for a day not in its month.
    QRect dayRect(int dayOfMonth) const;
    bool isTurning() const { return _turn.state() == QAbstractAnimation::Running; }
    // The day the focus ring marks; 0 before the widget first had the focus.
    int cursorDay() const { return _cursor; }

    // Shows `page` at once, ending a turn.
    void setPage(MonthGridPage page);
    // Slides `page` in from the right (direction 1) or the left (-1) over the page shown.
    void turnTo(MonthGridPage page, int direction, const QEasingCurve& curve);
    // New looks for the page being shown or turned to, keeping a turn running.
    void replacePage(MonthGridPage page);

Q_SIGNALS:
    void dayTapped(const QDate& date);

protected:
    // Paints the header row of `month` in [0, width) x [top, top + headerHeight).
    virtual void paintHeader(QPainter& painter, const QDate& month) const;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void tapDay(int dayOfMonth);
    void keepCursorInMonth();
    QRect cellRect(int cell) const;
    void paintPage(QPainter& painter, const MonthGridPage& page, double dx) const;
    QPixmap shot(const MonthGridPage& page) const;

    Style _style;
    MonthGridPage _page;
    MonthGridPage _from;
    // Both pages drawn once per turn; each frame of the slide only places them.
    QPixmap _pageShot;
    QPixmap _fromShot;
    int _direction = 1;
    int _cursor = 0;
    QVariantAnimation _turn;
};

}  // namespace widgets
