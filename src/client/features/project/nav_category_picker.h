#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "framework/models/lobby/nav_category.h"

namespace client {

struct NavCategoryPickerOptions {
    int cardMargin = 4;  // outer margin of a category card
    // Set: each entry card offers "批量下发", enabled where `entryActionEnabled` says so.
    std::function<void(const framework::NavContentNodeData&)> onEntryAction{};
    std::function<bool(const framework::NavContentNodeData&)> entryActionEnabled{};
    // Set: a widget at the end of each category's title row (the schedule page's "配置计划").
    std::function<QWidget*(const framework::NavCategory&)> rowTrailing{};
};

// The categories of one navigation, each a card with its title and a horizontal row of its
// entries as navigation content cards, or "暂无数据"; an empty list is one "暂无数据". Holds no
// state: rebuilt from its host's list. UI thread.
class NavCategoryPicker : public QWidget {
    Q_OBJECT
public:
    NavCategoryPicker(const QList<framework::NavCategory>& categories,
                      NavCategoryPickerOptions options, QWidget* parent = nullptr);
};

}  // namespace client
