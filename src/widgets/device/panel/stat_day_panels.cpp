#include "widgets/device/panel/stat_day_panels.h"

namespace widgets {

namespace {

template <typename T, typename F>
auto anySpan(F f) {
    return [f](const QList<T>& records, qint64, qint64) { return std::optional(f(records)); };
}

}  // namespace

QStringList rangeFigureTexts(const RangeFigures& f) { return {f.average, f.lowest, f.highest}; }

QStringList stepFigureTexts(const StepFigures& f) { return {f.average, QString(), f.total}; }

QString statPanelHint(const QString& title, bool spaced) {
    return QStringLiteral("请全天佩戴智能设备,以便于了解您的") +
           (spaced ? QStringLiteral(" ") : QString()) + title;
}

StatDayBloodOxygen::StatDayBloodOxygen(const QString& title, Records list, qint64 start, qint64 end,
                                       QWidget* parent)
    : RecordStatPanel(QStringLiteral("血氧饱和度"), statPanelHint(title),
                      {QStringLiteral("日平均血氧"), QStringLiteral("日最低血氧"),
                       QStringLiteral("日最高血氧")},
                      300, anySpan<models::DwdDeviceSpo2Data>(spo2DayFigures), rangeFigureTexts,
                      parent) {
    setData(std::move(list), start, end);
}

StatDayHeartRate::StatDayHeartRate(const QString& title, Records list, qint64 start, qint64 end,
                                   QWidget* parent)
    : RecordStatPanel(QStringLiteral("心率"), statPanelHint(title),
                      {QStringLiteral("日平均心率"), QStringLiteral("日最低心率"),
                       QStringLiteral("日最高心率")},
                      300, anySpan<models::DwdDeviceStaticHeartData>(heartDayFigures),
                      rangeFigureTexts, parent) {
    setData(std::move(list), start, end);
}

StatDayHrv::StatDayHrv(const QString& title, Records list, qint64 start, qint64 end,
                       QWidget* parent)
    : RecordStatPanel(QStringLiteral("精神压力"), statPanelHint(title),
                      {QStringLiteral("平均"), QStringLiteral("最小"), QStringLiteral("最大")}, 300,
                      anySpan<models::DwdDeviceHrvData>(stressDayFigures), rangeFigureTexts,
                      parent) {
    setData(std::move(list), start, end);
}

StatDaySleep::StatDaySleep(const QString& title, Records list, qint64 start, qint64 end,
                           QWidget* parent)
    : RecordStatPanel(
          QStringLiteral("睡眠"), statPanelHint(title), {}, 300,
          [](const QList<models::DwdDeviceSleepData>&, qint64, qint64) {
              return std::optional(NoFigures{});
          },
          [](const NoFigures&) { return QStringList(); }, parent) {
    setData(std::move(list), start, end);
}

StatDayStepDetail::StatDayStepDetail(const QString& title, Records list, qint64 start, qint64 end,
                                     QWidget* parent)
    : RecordStatPanel(QStringLiteral("步数"), statPanelHint(title),
                      {QStringLiteral("日平均步数"), QString(), QStringLiteral("日总步数")}, 300,
                      anySpan<models::DwdDeviceDetailStepData>(stepDayFigures), stepFigureTexts,
                      parent) {
    setData(std::move(list), start, end);
}

}  // namespace widgets
