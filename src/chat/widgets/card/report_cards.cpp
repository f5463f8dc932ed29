#include "chat/widgets/card/report_cards.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "framework/constants/app_colors.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/screen_furniture.h"
#include "widgets/charts/radar/radar_chart_widget.h"

namespace chat {

namespace {

constexpr int kMaxChartHeight = 420;

QLabel* text(const QString& content, int size, const QString& color) {
    auto* label = new QLabel(content);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPixelSize(size);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    return label;
}

QWidget* dimensionRow(const models::DimSettleQuizItemData& dim) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    auto* name = text(dim.text, 18, QStringLiteral("black"));
    name->setObjectName(QStringLiteral("dimension"));
    row->addWidget(name, 1);
    auto* score = text(QString::number(dim.score) + QStringLiteral(" 分"), 18,
                       framework::AppColors::mainColor().name());
    score->setObjectName(QStringLiteral("score"));
    row->addWidget(score);
    column->addLayout(row);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(divider);
    column->addSpacing(10);
    column->addWidget(text(dim.explain, 14, QStringLiteral("grey")));
    column->addSpacing(10);
    return new framework::CommonContainer(content, 0, {.margin = 5});
}

}  // namespace

TestReportCard::TestReportCard(models::TestReportMessage message, std::function<void()> onContinue,
                               QWidget* parent)
    : QWidget(parent), _message(std::move(message)) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(10, 0, 10, 0);
    column->setSpacing(0);
    _chartSlot = new QWidget;
    auto* slotLayout = new QVBoxLayout(_chartSlot);
    slotLayout->setContentsMargins(0, 20, 0, 20);
    _chartSlot->hide();
    column->addWidget(_chartSlot);
    for (const auto& dim : _message.dims) {
        _rows.append(dimensionRow(dim));
        column->addWidget(_rows.last());
    }
    column->addSpacing(20);
    column->addStretch();
    _bar = new CardActionBar({CardActionSpec::confirmAction(
                                 [onContinue = std::move(onContinue)] {
                                     if (onContinue) onContinue();
                                 },
                                 QStringLiteral("生成方案"))},
                             {.padding = QMargins(16, 8, 16, 8)});
    auto* stage = new CardStageContainer(CardStage::anchoredFooter, body, _bar, {}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);
    QTimer::singleShot(0, this, [this] { showChart(); });
}

void TestReportCard::showChart() {
    widgets::RadarDataSets data;
    widgets::PolygonDataSets scores{QStringLiteral("得分"), {}, framework::AppColors::mainColor()};
    for (const auto& dim : _message.dims) {
        scores.values.append(double(dim.score));
        data.axes.append(widgets::Axis{dim.text, 0, 100});
    }
    data.polygons.append(scores);
    const QColor grey(158, 158, 158, 100);
    data.equidistantLineStyle = {5, 1, grey};
    data.cuttingLineStyle = {1, grey};
    data.polygonStyle = {2, 3};
    data.titleStyle = {Qt::black, 14};
    _chart = new widgets::RadarChartWidget(data);
    _chartSlot->layout()->addWidget(new framework::CommonContainer(_chart, 0));
    _chartSlot->show();
    resizeEvent(nullptr);
}

void TestReportCard::resizeEvent(QResizeEvent* event) {
    if (event) QWidget::resizeEvent(event);
    // The box follows the card view's width; on a wide desktop card its height stays within
    // reach of the rows below it.
    if (_chart) {
        _chart->setFixedSize(std::max(100, width() - 60),
                             std::clamp(width() - 200, 100, kMaxChartHeight));
    }
}

QStringList TestReportCard::rowTexts() const {
    QStringList texts;
    for (QWidget* row : _rows) {
        texts << row->findChild<QLabel*>(QStringLiteral("dimension"))->text() + QLatin1Char('|') +
                     row->findChild<QLabel*>(QStringLiteral("score"))->text();
    }
    return texts;
}

PsyReportCard::PsyReportCard(models::PsyReportMessage, std::function<void()> onContinue,
                             QWidget* parent)
    : QWidget(parent) {
    _bar = new CardActionBar({CardActionSpec::continueAction(
                                 [onContinue = std::move(onContinue)] {
                                     if (onContinue) onContinue();
                                 },
                                 QStringLiteral("下一步"))},
                             {.padding = QMargins(16, 8, 16, 8)});
    auto* stage = new CardStageContainer(CardStage::anchoredFooter,
                                         new framework::Empty(QStringLiteral("测评报告")), _bar,
                                         {.bodyScrollsItself = true}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);
}

}  // namespace chat
