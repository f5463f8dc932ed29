#pragma once

#include <QToolButton>

namespace client {

// "返回": an arrow for a page opened on top of another (a detail page without the sidebar). It
// shows whenever its parent shows and the page's router can pop, and pops that router when
// clicked. UI thread.
class BackArrowButton : public QToolButton {
    Q_OBJECT
public:
    explicit BackArrowButton(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace client
