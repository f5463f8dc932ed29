#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QStackedWidget;

namespace velmora {

struct ScenarioUiStyleSpec;

// Tabs as a wrapping run of chips in a tinted bar above the selected tab's content, which fades
// in over 180 ms when the selection changes. Contents are built when first shown. A tap selects
// at once and then reports the tab's value. UI thread.
class ScenarioSduiTabsView : public QWidget {
    Q_OBJECT
public:
    struct Tab {
        QString label;
        std::optional<QString> value;
        std::optional<QString> id;
        std::function<QWidget*(QWidget* parent)> content;
    };
    static constexpr int kFadeMs = 180;

    // `onChanged` is called after each tap with the tab's value; none without a controller.
    ScenarioSduiTabsView(QList<Tab> tabs, const ScenarioUiStyleSpec& style,
                         std::optional<QString> selectedValue,
                         std::function<void(const QString&)> onChanged, QWidget* parent);

    int selectedIndex() const { return _selected; }
    // The first tab whose value, id or label equals the trimmed selection; else the first with
    // neither value nor id; else 0; within the tabs.
    static int _selectedIndex(const QList<Tab>& tabs, const std::optional<QString>& selected);
    // What tapping a tab stores: its value, else its id, else its label.
    static QString _tabValue(const Tab& tab);

private:
    void select(int index, bool animate);

    QList<Tab> _tabs;
    std::function<void(const QString&)> _onChanged;
    QList<QWidget*> _chips;
    QStackedWidget* _stack = nullptr;
    QList<QWidget*> _pages;
    int _selected = 0;
};

}  // namespace velmora
