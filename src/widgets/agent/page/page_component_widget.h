#pragma once

#include <QWidget>
#include <memory>

#include "models/agent/page/page_component_base.h"

namespace widgets {

// Containers deeper than this show their deeper part as an empty box.
inline constexpr int kMaxPageNesting = 32;

// One page component's view, chosen by the component's exact class in a fixed order (metric,
// text, title, markdown, tag, table, chart, row, column, timeline, mermaid, layout, button,
// input, slider, date picker, page); a divider is a thin grey line and any other class an empty
// box of zero size. Containers build their children through the same function, one level
// deeper. The width is the card's; only the table and the containers use it.
QWidget* buildPageComponent(const models::PageComponentBase* component, double width,
                            int depth = 0);

// The view of one component as a widget of its own (the dispatch above inside it).
class PageComponentWidget : public QWidget {
    Q_OBJECT
public:
    PageComponentWidget(std::shared_ptr<const models::PageComponentBase> component, double width,
                        int depth = 0, QWidget* parent = nullptr);
    QWidget* view() const { return _view; }

private:
    std::shared_ptr<const models::PageComponentBase> _component;
    QWidget* _view;
};

}  // namespace widgets
