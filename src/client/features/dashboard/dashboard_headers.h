#pragma once

#include <QWidget>
#include <functional>

namespace client {

// The product's research title in the main colour over the slogan.
class SloganHeader : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("MorvaNet 科研工作站");
    explicit SloganHeader(QWidget* parent = nullptr);
};

// A list's title with a "查看更多" button that runs the action.
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    SectionHeader(QString title, std::function<void()> action, QWidget* parent = nullptr);
};

}  // namespace client
