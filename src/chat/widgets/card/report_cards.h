#pragma once

#include <QWidget>
#include <functional>

#include "models/messages/report_messages.h"

namespace widgets {
class RadarChartWidget;
}

namespace chat {

class CardActionBar;

// A test's scores per dimension (type 213): after its first frame a radar chart (one spoke per
// dimension from 0 to 100, the scores as the polygon "得分"), then one box per dimension with its
// text, its score and " 分", and its explanation; "生成方案" calls the continue callback.
class TestReportCard : public QWidget {
    Q_OBJECT
public:
    TestReportCard(models::TestReportMessage message, std::function<void()> onContinue,
                   QWidget* parent = nullptr);

    widgets::RadarChartWidget* chart() const { return _chart; }
    CardActionBar* actionBar() const { return _bar; }
    // The texts of the dimension rows: the name and the score, as shown.
    QStringList rowTexts() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showChart();

    models::TestReportMessage _message;
    QWidget* _chartSlot = nullptr;
    widgets::RadarChartWidget* _chart = nullptr;
    QList<QWidget*> _rows;
    CardActionBar* _bar = nullptr;
};

// The point where a psychological report is made (type 531): the tip "测评报告" and "下一步".
class PsyReportCard : public QWidget {
    Q_OBJECT
public:
    PsyReportCard(models::PsyReportMessage message, std::function<void()> onContinue,
                  QWidget* parent = nullptr);
    CardActionBar* actionBar() const { return _bar; }

private:
    CardActionBar* _bar = nullptr;
};

}  // namespace chat
