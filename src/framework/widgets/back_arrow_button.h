#pragma once

#include <QToolButton>
#include <functional>

namespace framework {

// "返回": an arrow for a page opened on top of another or without the sidebar. It shows whenever
// its parent shows and the page's router can go back (Router::canGoBack), and goes back when
// clicked. UI thread.
class BackArrowButton : public QToolButton {
    Q_OBJECT
public:
    explicit BackArrowButton(QWidget* parent);
    // Always shown; a click runs `onBack` instead of the router's back.
    BackArrowButton(QWidget* parent, std::function<void()> onBack);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The arrow's look, without behaviour.
    struct Look {};
    BackArrowButton(QWidget* parent, Look);
};

}  // namespace framework
