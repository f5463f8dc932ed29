#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace framework {

// Keeps the keyboard focus near a control that is disabled while it holds it (a button that
// waits for its work). Qt hands the focus to the window's next control, often the side bar,
// where the next key would act; the keeper moves it to the control's nearest enabled ancestor
// instead and gives it back when the control is enabled again. Whenever the focus has moved on
// in between (a click, Tab, a screen sending it elsewhere itself), the keeper leaves it there.
// One keeper serves the whole application; UI thread.
class FocusKeeper : public QObject {
    Q_OBJECT
public:
    // Installs the keeper on the application once; later calls do nothing.
    static void install();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusKeeper(QObject* parent) : QObject(parent) {}
    void park();
    void giveBack();

    // The disabled control that held the focus, and where the focus went when it lost it.
    QPointer<QWidget> _held;
    QPointer<QWidget> _handedTo;
};

}  // namespace framework
