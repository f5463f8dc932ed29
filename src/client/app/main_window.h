#pragma once

#include <QWidget>

class QCloseEvent;

namespace client {

// The one application window: 1280 × 800, which is also its smallest size. While its close is
// intercepted, the close button only asks (closeRequested) and the window stays, and a request
// to end the application from outside (requestExit) goes to its owner (exitRequested).
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;

    explicit MainWindow(QWidget* parent = nullptr);

    void setCloseIntercepted(bool intercepted) { _closeIntercepted = intercepted; }
    bool isCloseIntercepted() const { return _closeIntercepted; }
    // The session ending or the process being asked to terminate: nobody is there to answer a
    // question, so the owner ends the application without asking; unintercepted, it closes.
    void requestExit();

Q_SIGNALS:
    void closeRequested();
    void exitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool _closeIntercepted = false;
};

}  // namespace client
