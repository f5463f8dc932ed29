#pragma once

#include <QWidget>

class QLabel;

namespace framework {

// The welcome page ("/home"): the application's name with a greeting, and its icon.
class WelcomePage : public QWidget {
    Q_OBJECT
public:
    explicit WelcomePage(QWidget* parent = nullptr);

    QLabel* greeting() const { return _greeting; }

private:
    QLabel* _greeting;
};

}  // namespace framework
