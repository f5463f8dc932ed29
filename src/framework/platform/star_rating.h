#pragma once

#include <QWidget>

namespace framework {

// Five stars of size 25, lit in yellow up to the value, after a small grey label "v.0/5.0"
// unless the label is hidden. Read-only, or tappable: a tap on the n-th star emits chosen(n) and
// changes nothing itself, so the caller decides what choosing the shown value means. UI thread.
class StarRating : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStarSize = 25;
    static constexpr int kStars = 5;

    explicit StarRating(int value = 0, bool readOnly = true, QWidget* parent = nullptr);

    int value() const { return _value; }
    // Clamped to 0..5.
    void setValue(int value);
    bool isReadOnly() const { return _readOnly; }
    // Shown at first; without it the stars start at the left edge.
    void setLabelShown(bool shown);
    bool isLabelShown() const { return _labelShown; }
    // "3.0/5.0".
    QString label() const;
    // Where the n-th star (1-based) is drawn.
    QRect starRect(int n) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void chosen(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int labelWidth() const;

    int _value = 0;
    bool _readOnly = true;
    bool _labelShown = true;
};

}  // namespace framework
