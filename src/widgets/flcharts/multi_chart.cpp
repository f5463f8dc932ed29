#include "widgets/flcharts/multi_chart.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/widgets/decorated_box.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/flcharts/multi_series_chart.h"

namespace widgets {

MultiChart::MultiChart(models::VisualCharts charts, double width, QWidget* parent)
    : QWidget(parent), _charts(std::move(charts)), _width(width) {
    rebuild();
}

void MultiChart::setOutput(models::VisualCharts charts) {
    _charts = std::move(charts);
    rebuild();
}

double MultiChart::getWidth(int) const {
    if (_width < 600) return _width - 10;
    return _width / 2 - 10;
}

void MultiChart::rebuild() {
    _cards.clear();
    auto* host = new QWidget;
    auto* flow = leftFlow(16, 16, host);
    for (int i = 0; i < _charts.charts.size(); ++i) {
        const models::VisualChart& chart = _charts.charts[i];
        auto* column = new QWidget;
        auto* layout = cardColumn(column, 0);

        auto* header = new QWidget;
        header->setFixedHeight(52);
        header->setAutoFillBackground(true);
        QPalette palette = header->palette();
        palette.setColor(QPalette::Window, framework::AppColors::mainColor());
        header->setPalette(palette);
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(16, 0, 12, 0);
        headerRow->addWidget(elidedCardLabel(chart.title, cardStyle(15, Qt::white, 600), 1), 1);
        layout->addWidget(header);

        auto* body = new QWidget;
        body->setFixedHeight(300);
        auto* bodyLayout = new QVBoxLayout(body);
        bodyLayout->setContentsMargins(6, 6, 6, 6);
        if (chart.type == QStringLiteral("line")) {
            bodyLayout->addWidget(
                new MultiLineChart(chart.option, QStringLiteral("时间"), QStringLiteral("分数")));
        } else if (chart.type == QStringLiteral("bar")) {
            bodyLayout->addWidget(
                new MultiBarChart(chart.option, QStringLiteral("时间"), QStringLiteral("分数")));
        }
        layout->addWidget(body);

        framework::BoxDecoration d;
        d.fill = [] { return QColor(Qt::white); };
        d.radii = framework::CornerRadii::all(12);
        d.shadow = framework::BoxShadow{QColor(0x9E, 0x9E, 0x9E, 26), {0, 2}, 8, 2};
        auto* card = new framework::DecoratedBox(column, d, std::max(0.0, getWidth(i)));
        _cards.append(card);
        flow->addWidget(card);
    }
    _body = setCardBody(this, _body, host);
}

}  // namespace widgets
