#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

#include "models/nodes/navigation_node_data.h"

class QPushButton;

namespace widgets {

// The entries of a navigation flow as the flow editor shows them: a questionnaire or tool entry
// with its picture, title, content-type and minutes tags and star rating, or the empty slot
// for a new entry. The action button reports through `onTap`; a selected card wears the
// selected card's border.
struct NavItemCardOptions {
    QString buttonText;
    double width = 300;
    double margin = 4;
    bool selected = false;
    QColor bgColor = Qt::white;
};

class NavItemCard : public QWidget {
    Q_OBJECT

public:
    // An entry; `data` is a NavQuizNodeData or a NavToolsNodeData.
    NavItemCard(const models::BaseNavNodeData& data, std::function<void()> onTap,
                NavItemCardOptions options, QWidget* parent = nullptr);

    QPushButton* actionButton() const { return _action; }
    bool isSelected() const { return _selected; }

    // The star's opacity: stars × 0.2 held within 0…1.
    static double starOpacity(qint64 stars);

protected:
    // The placeholder slot.
    NavItemCard(std::function<void()> onTap, NavItemCardOptions options, QWidget* parent);

private:
    void build(QWidget* picture, const QString& title, const QString& typeTag,
               const QString& minutes, double starOpacity, const QString& starText,
               const QString& footer, std::function<void()> onTap,
               const NavItemCardOptions& options);

    QPushButton* _action = nullptr;
    bool _selected = false;
};

class NavQuizItemCard : public NavItemCard {
    Q_OBJECT
public:
    NavQuizItemCard(const models::NavQuizNodeData& data, std::function<void()> onTap,
                    NavItemCardOptions options, QWidget* parent = nullptr)
        : NavItemCard(data, std::move(onTap), std::move(options), parent) {}
};

class NavToolsItemCard : public NavItemCard {
    Q_OBJECT
public:
    NavToolsItemCard(const models::NavToolsNodeData& data, std::function<void()> onTap,
                     NavItemCardOptions options, QWidget* parent = nullptr)
        : NavItemCard(data, std::move(onTap), std::move(options), parent) {}
};

class PlaceholderCard : public NavItemCard {
    Q_OBJECT
public:
    PlaceholderCard(std::function<void()> onTap, NavItemCardOptions options,
                    QWidget* parent = nullptr)
        : NavItemCard(std::move(onTap), std::move(options), parent) {}
};

}  // namespace widgets
