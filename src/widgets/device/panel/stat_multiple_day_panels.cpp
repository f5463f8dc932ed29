#include "widgets/device/panel/stat_multiple_day_panels.h"

#include "widgets/device/panel/stat_day_panels.h"

namespace widgets {

namespace {

template <typename T, typename F>
auto wholeSpan(F f) {
    return [f](const QList<T>& records, qint64, qint64) { return std::optional(f(records)); };
}

QStringList rangeCaptions() {
    return {QStringLiteral("平均"), QStringLiteral("最低"), QStringLiteral("最高")};
}

}  // namespace

StatMultipleDayBloodOxygen::StatMultipleDayBloodOxygen(const QString& title, Records list,
                                                       qint64 start, qint64 end, QWidget* parent)
    : RecordStatPanel(QStringLiteral("血氧饱和度"), statPanelHint(title), rangeCaptions(), 300,
                      wholeSpan<models::StatBloodOxygen>(bloodOxygenFigures), rangeFigureTexts,
                      parent) {
    setData(std::move(list), start, end);
}

StatMultipleDayHeartRate::StatMultipleDayHeartRate(const QString& title, Records list, qint64 start,
                                                   qint64 end, QWidget* parent)
    : RecordStatPanel(QStringLiteral("心率"), statPanelHint(title), rangeCaptions(), 300,
                      wholeSpan<models::StatHeart>(heartFigures), rangeFigureTexts, parent) {
    setData(std::move(list), start, end);
}

StatMultipleDayHrv::StatMultipleDayHrv(const QString& title, Records list, qint64 start, qint64 end,
                                       QWidget* parent)
    : RecordStatPanel(QStringLiteral("精神压力"), statPanelHint(title), rangeCaptions(), 300,
                      wholeSpan<models::StatStress>(stressFigures), rangeFigureTexts, parent) {
    setData(std::move(list), start, end);
}

StatMultipleDaySleepWidget::StatMultipleDaySleepWidget(const QString& title, double height,
                                                       Records list, qint64 start, qint64 end,
                                                       QWidget* parent)
    : RecordStatPanel(
          QStringLiteral("睡眠"), statPanelHint(title, false),
          {QStringLiteral("周均深睡"), QStringLiteral("周均浅睡"), QStringLiteral("周均眼动"),
           QStringLiteral("周均清醒")},
          height, sleepFigures,
          [](const SleepFigures& f) {
              return QStringList{f.deep, f.light, f.rem, f.awake};
          },
          parent) {
    setData(std::move(list), start, end);
}

StatMultipleDayStepDetail::StatMultipleDayStepDetail(const QString& title, Records list,
                                                     qint64 start, qint64 end, QWidget* parent)
    : RecordStatPanel(QStringLiteral("步数"), statPanelHint(title),
                      {QStringLiteral("平均步数"), QString(), QStringLiteral("总步数")}, 300,
                      wholeSpan<models::StatStepDetail>(stepFigures), stepFigureTexts, parent) {
    setData(std::move(list), start, end);
}

}  // namespace widgets
