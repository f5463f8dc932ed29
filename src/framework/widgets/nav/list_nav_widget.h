#pragma once

#include <QWidget>
#include <functional>

#include "framework/models/lobby/nav_category.h"

class QLabel;

namespace framework {

class CommonImageView;
class ElidedLabel;

// Receives an entry's table type, JSON id, content type and mode type.
using NavTapCallback =
    std::function<void(int tableType, int jsonId, int contentType, int modeType)>;

// The tag text of a table type; an absent table type counts as 15.
QString navTableTypeLabel(std::optional<qint64> tableType);

// The card of one navigation entry: picture, title, introduction, table-type tag and stars.
class ListNavItemWidget : public QWidget {
    Q_OBJECT
public:
    ListNavItemWidget(NavContentNodeData data, NavTapCallback onTap, QWidget* parent = nullptr);

    ElidedLabel* title() const { return _title; }
    // Null when the entry has no introduction.
    ElidedLabel* intro() const { return _intro; }
    QLabel* tag() const { return _tag; }
    QLabel* star() const { return _star; }
    QLabel* starCount() const { return _starCount; }
    CommonImageView* image() const { return _image; }
    QWidget* card() const { return _card; }
    // The star's opacity: a fifth per star, within 0 and 1.
    double starOpacity() const;

private:
    NavContentNodeData _data;
    QWidget* _card;
    CommonImageView* _image;
    ElidedLabel* _title;
    ElidedLabel* _intro = nullptr;
    QLabel* _tag;
    QLabel* _star;
    QLabel* _starCount;
};

// A navigation category as a heading over one card per entry.
class ListNavWidget : public QWidget {
    Q_OBJECT
public:
    ListNavWidget(NavCategory category, NavTapCallback onTap, QWidget* parent = nullptr);

    ElidedLabel* heading() const { return _heading; }
    QList<ListNavItemWidget*> items() const { return _items; }

private:
    ElidedLabel* _heading;
    QList<ListNavItemWidget*> _items;
};

}  // namespace framework
