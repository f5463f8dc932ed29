#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace framework {

// A bottom sheet drawn inside the window, not as a window of its own: a scrim over the whole
// window and, anchored at its bottom, a panel with rounded top corners, a drag handle and the
// content. Its height is a share of the window's height: it opens to `initial` (animated,
// kOpenMs) and the handle drags it between `min` and `max`. A click on the scrim or Escape
// dismisses it; dismiss() and finish() close it and emit finished() once, after which the sheet
// deletes itself later. UI thread only.
class BottomSheetOverlay : public QWidget {
    Q_OBJECT

public:
    struct Shares {
        double initial = 0.6;
        double min = 0.3;
        double max = 0.9;
    };
    static constexpr int kOpenMs = 250;

    // Takes `content` as its child and covers `window` (the top-level of the host).
    BottomSheetOverlay(QWidget* window, QWidget* content, Shares shares);

    void open();
    // Closes; dismissed() tells the two apart.
    void dismiss();
    void finish();
    bool wasDismissed() const { return _dismissed; }
    bool isClosed() const { return _closed; }
    double share() const { return _share; }
    void setShare(double share);
    QWidget* content() const { return _content; }
    QWidget* handle() const { return _handle; }
    QWidget* panel() const { return _panel; }

Q_SIGNALS:
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void close(bool dismissed);
    void place();

    QPointer<QWidget> _window;
    QWidget* _panel;
    QWidget* _handle;
    QWidget* _content;
    Shares _shares;
    double _share = 0;
    bool _closed = false;
    bool _dismissed = false;
    int _dragStartY = 0;
    double _dragStartShare = 0;
    QVariantAnimation _opening;
};

}  // namespace framework
