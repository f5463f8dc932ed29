#pragma once

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QToolButton;

namespace framework {

// Page navigation over `total` entries of `pageSize` each, pages counted from 0. Shows numbered
// page buttons (the first, the last and the current one with two neighbours each side, gaps as
// "…") between "‹" and "›", or a drop-down of every page. The current page is always within
// [0, pageCount - 1]; pageChanged fires only when the user picks another page.
class Paginator : public QWidget {
    Q_OBJECT

public:
    enum class Style { NumberedButtons, DropDown };

    explicit Paginator(Style style = Style::NumberedButtons, QWidget* parent = nullptr);

    // max(1, ⌈total / pageSize⌉); a page size of 0 or below counts as one page.
    static int pageCount(qint64 total, qint64 pageSize);

    // Sets both and clamps the current page; redraws without pageChanged.
    void setTotal(qint64 total, qint64 pageSize);
    void setCurrentPage(int index);
    int currentPage() const { return _current; }
    int pageCount() const { return pageCount(_total, _pageSize); }
    Style style() const { return _style; }

Q_SIGNALS:
    void pageChanged(int index);

private:
    void rebuild();
    void pick(int index);
    QToolButton* addButton(const QString& text, bool enabled, bool checked);

    Style _style;
    qint64 _total = 0;
    qint64 _pageSize = 1;
    int _current = 0;
    QHBoxLayout* _layout = nullptr;
    QComboBox* _combo = nullptr;
};

}  // namespace framework
