#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace framework {

// The router's own page for a location it cannot open: "页面不存在" when no route matches,
// "页面打开失败" when a route failed to build or redirects looped; the location below it, and a
// button that goes to the router's home location. Back (the router's back keys, goBack) leads to
// the page below when the error page was pushed, else to `backLocation` (home when it is empty).
class RouterErrorPage : public QWidget {
    Q_OBJECT
public:
    RouterErrorPage(const QString& location, bool notFound, QString backLocation = {},
                    QWidget* parent = nullptr);

    QLabel* titleLabel() const { return _title; }
    QLabel* locationLabel() const { return _location; }
    QPushButton* homeButton() const { return _home; }
    const QString& backLocation() const { return _backLocation; }

    void goBack();

private:
    QLabel* _title;
    QLabel* _location;
    QPushButton* _home;
    QString _backLocation;
};

}  // namespace framework
