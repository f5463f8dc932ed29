#pragma once

#include <QMargins>
#include <QSize>
#include <QWidget>

class QCloseEvent;

namespace client {

// The one application window: 1280 × 800, which is also its smallest size, as far as its screen's
// free area holds it with the window's frame; on a smaller screen it is as large as that area
// lets it be, never smaller, and it opens with its frame inside the area. While its close is
// intercepted, the close button only asks (closeRequested) and the window stays, and a request
// to end the application from outside (requestExit) goes to its owner (exitRequested).
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;

    explicit MainWindow(QWidget* parent = nullptr);

    // The window's size (and smallest size) on a screen whose free area is `available` when its
    // frame takes `frame` around it.
    static QSize fittingSize(QSize available, QMargins frame);

    void setCloseIntercepted(bool intercepted) { _closeIntercepted = intercepted; }
    bool isCloseIntercepted() const { return _closeIntercepted; }
    // The session ending or the process being asked to terminate: nobody is there to answer a
    // question, so the owner ends the application without asking; unintercepted, it closes.
    void requestExit();

Q_SIGNALS:
    void closeRequested();
    void exitRequested();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fitScreen();

    bool _closeIntercepted = false;
    bool _placed = false;  // moved inside the free area once its frame was known
};

}  // namespace client
