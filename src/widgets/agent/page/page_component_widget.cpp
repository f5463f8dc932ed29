#include "widgets/agent/page/page_component_widget.h"

#include <QVBoxLayout>

#include "models/agent/page/chart_component.h"
#include "models/agent/page/column_component.h"
#include "models/agent/page/datepicker_component.h"
#include "models/agent/page/divider_component.h"
#include "models/agent/page/input_component.h"
#include "models/agent/page/mermaid_component.h"
#include "models/agent/page/page_component.h"
#include "models/agent/page/row_component.h"
#include "models/agent/page/slider_component.h"
#include "models/agent/page/table_component.h"
#include "models/agent/page/timeline_component.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/agent/page/data_component_widgets.h"
#include "widgets/agent/page/input_component_widgets.h"
#include "widgets/agent/page/mermaid_component_widget.h"
#include "widgets/agent/page/static_component_widgets.h"
#include "widgets/agent/page/table_component_widget.h"

namespace widgets {

namespace {

template <class T>
const T* exactly(const models::PageComponentBase* component) {
    return typeid(*component) == typeid(T) ? static_cast<const T*>(component) : nullptr;
}

QWidget* emptyBox() {
    auto* box = new QWidget;
    makeEmptyBox(box);
    return box;
}

}  // namespace

QWidget* buildPageComponent(const models::PageComponentBase* c, double width, int depth) {
    using namespace models;
    if (!c || depth > kMaxPageNesting) return emptyBox();
    if (auto* m = exactly<MetricComponent>(c)) return new MetricComponentWidget(*m);
    if (auto* t = exactly<TextComponent>(c)) return new TextComponentWidget(*t);
    if (auto* t = exactly<TitleComponent>(c)) return new TitleComponentWidget(*t);
    if (auto* m = exactly<MarkdownComponent>(c)) return new MarkdownComponentWidget(*m);
    if (auto* t = exactly<TagComponent>(c)) return new TagComponentWidget(*t);
    if (auto* t = exactly<TableComponent>(c)) {
        if (t->tableHeaders.isEmpty()) return emptyBox();
        return new TableComponentWidget(*t, width);
    }
    if (auto* ch = exactly<ChartComponent>(c)) return new ChartComponentWidget(*ch);
    if (auto* r = exactly<RowComponent>(c))
        return new RowComponentWidget(r->children, width, depth);
    if (auto* col = exactly<ColumnComponent>(c)) {
        return new ColumnComponentWidget(col->children, width, depth);
    }
    if (auto* t = exactly<TimelineComponent>(c)) {
        if (t->items.isEmpty()) return emptyBox();
        return new TimelineComponentWidget(*t);
    }
    if (auto* m = exactly<MermaidComponent>(c)) {
        if (m->code.value_or(QString()).isEmpty()) return emptyBox();
        return new MermaidComponentWidget(*m);
    }
    if (auto* l = exactly<LayoutComponent>(c)) return new LayoutComponentWidget(*l, width, depth);
    if (auto* b = exactly<ButtonComponent>(c)) return new ButtonComponentWidget(*b);
    if (auto* i = exactly<InputComponent>(c)) return new InputComponentWidget(*i);
    if (auto* s = exactly<SliderComponent>(c)) return new SliderComponentWidget(*s);
    if (auto* d = exactly<DatepickerComponent>(c)) return new DatepickerComponentWidget(*d);
    if (auto* p = exactly<PageComponent>(c)) {
        return new ColumnComponentWidget(p->children, width, depth);
    }
    if (exactly<DividerComponent>(c)) {
        auto* line = new QWidget;
        cardColumn(line, 0)->addWidget(thinDivider(1));
        line->layout()->setContentsMargins(0, 6, 0, 6);
        return line;
    }
    return emptyBox();
}

PageComponentWidget::PageComponentWidget(std::shared_ptr<const models::PageComponentBase> component,
                                         double width, int depth, QWidget* parent)
    : QWidget(parent),
      _component(std::move(component)),
      _view(buildPageComponent(_component.get(), width, depth)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_view);
    if (_view->maximumSize() == QSize(0, 0)) makeEmptyBox(this);
}

}  // namespace widgets
