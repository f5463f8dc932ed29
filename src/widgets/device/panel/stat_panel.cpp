#include "widgets/device/panel/stat_panel.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "framework/widgets/decorated_box.h"
#include "widgets/charts/core/health_chart_card.h"

namespace widgets {

StatPanelFrame::StatPanelFrame(const QString& heading, const QString& hint,
                               const QStringList& captions, double height, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _heading = chartText(heading, 22, Qt::black, true);
    _heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(_heading);
    layout->addSpacing(10);

    auto* centerArea = new QWidget;
    auto* stack = new QStackedLayout(centerArea);
    stack->setStackingMode(QStackedLayout::StackAll);
    _hint = chartText(hint, 18, QColor(0, 0, 0, 153));
    _hint->setAlignment(Qt::AlignCenter);
    _hint->setWordWrap(true);
    stack->addWidget(_hint);
    _center = centerArea;
    framework::BoxDecoration faint;
    faint.fill = [] { return QColor(255, 255, 255, 51); };
    faint.radii = framework::CornerRadii::all(5);
    layout->addWidget(new framework::DecoratedBox(centerArea, faint), 1);

    if (!captions.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        for (qsizetype i = 0; i < captions.size(); ++i) {
            if (i > 0) row->addStretch(1);
            auto* cell = new QVBoxLayout;
            cell->setSpacing(0);
            QLabel* value = chartText(captions[i].isEmpty() ? QString() : QStringLiteral("--"), 22,
                                      Qt::black, true);
            value->setAlignment(Qt::AlignCenter);
            QLabel* caption = chartText(captions[i], 18, QColor(0, 0, 0, 153));
            caption->setAlignment(Qt::AlignCenter);
            cell->addWidget(value);
            cell->addWidget(caption);
            row->addLayout(cell);
            _figures.append(value);
        }
        layout->addLayout(row);
    }

    framework::BoxDecoration card;
    card.fill = [] { return QColor(Qt::white); };
    card.radii = framework::CornerRadii::all(15);
    card.margin = QMargins(10, 10, 10, 10);
    card.padding = QMargins(15, 15, 15, 15);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(new framework::DecoratedBox(column, card, 0, height));
}

void StatPanelFrame::setChart(QWidget* chart) {
    auto* stack = static_cast<QStackedLayout*>(_center->layout());
    stack->addWidget(chart);
    stack->setCurrentWidget(chart);  // drawn over the hint
}

void StatPanelFrame::setHintShown(bool shown) { _hint->setVisible(shown); }

void StatPanelFrame::showFigures(const QStringList& texts) {
    for (qsizetype i = 0; i < _figures.size(); ++i) _figures[i]->setText(texts.value(i));
}

QStringList StatPanelFrame::figureTexts() const {
    QStringList texts;
    for (const QLabel* label : _figures) texts.append(label->text());
    return texts;
}

}  // namespace widgets
