#pragma once

#include <QListView>
#include <functional>

class QPropertyAnimation;

namespace chat {

// The numbered navigation column of a matrix page: "第1题", "第2题", … in rows 40 high, the
// current one marked, with room below the last row so that any row can be scrolled to the
// column's middle. A change of the current row scrolls it there (250 ms) after the event loop
// turns. With the focus, a ring marks the keyboard's row: the arrows move it, Return or Space
// go to its entry as a click does. UI thread.
class MatrixSideNav : public QListView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;

    MatrixSideNav(int count, int currentIndex, std::function<void(int)> onTap, int width = 80,
                  QWidget* parent = nullptr);

    void setCurrent(int index);
    int current() const { return _current; }
    int count() const { return _count; }

    // The scroll offset that puts row `index` near the middle of a column `height` high, within
    // 0…`maxOffset`.
    static int targetOffset(int index, int height, int maxOffset);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Model;
    class Delegate;

    int _count;
    int _current;
    std::function<void(int)> _onTap;
    Model* _model = nullptr;
    QPropertyAnimation* _scroll = nullptr;
};

}  // namespace chat
