#pragma once

#include <QColor>
#include <QFrame>
#include <QVariantAnimation>

namespace client {

// A tappable tile of the export page whose look moves between plain (0) and emphasised (1)
// over `durationMs` (ease-out): a subclass paints a look for any point in between. A click, or
// Space or Enter while it has the focus, emits clicked() only while the tile is tappable; a
// tappable tile is on Tab's way and ringed while it holds the focus, an inert one is passed
// over. UI thread.
class AnimatedTile : public QFrame {
    Q_OBJECT
public:
    explicit AnimatedTile(int durationMs, QWidget* parent = nullptr);

    void setEmphasised(bool on);
    bool isEmphasised() const { return _on; }
    void setTappable(bool tappable);
    bool isTappable() const { return _tappable; }
    // Where the look stands now, 0 … 1.
    double emphasis() const { return _t; }

    static QColor mix(const QColor& from, const QColor& to, double t);

Q_SIGNALS:
    void clicked();

protected:
    // Called with the current point whenever it or the tile's state changes.
    virtual void applyLook(double t) = 0;
    void refreshLook() { applyLook(_t); }
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation _fade;
    double _t = 0;
    bool _on = false;
    bool _tappable = false;
};

}  // namespace client
