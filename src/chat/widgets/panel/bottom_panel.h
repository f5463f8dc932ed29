#pragma once

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace chat {

// The frame of the chat view's answer panels: a white panel of a fixed height with rounded top
// corners. A scrolling panel's content (column()) scrolls as a whole above nothing else; the
// confirm button, when added, ends the column.
class BottomPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 16;

    BottomPanel(int height, bool scrolling, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return _column; }
    // Adds the "确认" button at the end of the column.
    QPushButton* addConfirm();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* _column;
};

}  // namespace chat
