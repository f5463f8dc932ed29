#pragma once

#include <QLabel>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace widgets {

// The frame of a statistics panel: a white card (radius 15, 10 outside, 15 inside) with the
// panel's own heading (22, bold), its chart over a faint centre area that shows the hint
// "请全天佩戴智能设备,以便于了解您的 " and the caller's title while there are no records, and a
// row of figures (22, bold) above their captions (18), spread across the width. UI thread.
class StatPanelFrame : public QWidget {
    Q_OBJECT
public:
    QLabel* heading() const { return _heading; }
    QLabel* hint() const { return _hint; }
    // The figure texts, left to right ("" for an empty column).
    QStringList figureTexts() const;

protected:
    StatPanelFrame(const QString& heading, const QString& hint, const QStringList& captions,
                   double height, QWidget* parent);
    void setChart(QWidget* chart);
    void setHintShown(bool shown);
    void showFigures(const QStringList& texts);

private:
    QLabel* _heading;
    QLabel* _hint;
    QWidget* _center;
    QList<QLabel*> _figures;
};

// A panel over one list of records: the chart follows every setData, the figures are computed
// again only when the list is another object.
template <typename T, typename Chart, typename Figures>
class RecordStatPanel : public StatPanelFrame {
public:
    using Records = std::shared_ptr<const QList<T>>;
    using Compute = std::function<std::optional<Figures>(const QList<T>&, qint64, qint64)>;
    using Texts = std::function<QStringList(const Figures&)>;

    Chart* chart() const { return _chart; }
    const Figures& figures() const { return _values; }
    const QList<T>& records() const {
        static const QList<T> none;
        return _list ? *_list : none;
    }
    void setData(Records list, qint64 start, qint64 end) {
        const bool newList = !_taken || list != _list;
        _taken = true;
        _list = std::move(list);
        setHintShown(records().isEmpty());
        _chart->setData(_list, start, end);
        if (!newList) return;
        if (auto values = _compute(records(), start, end)) _values = *values;
        showFigures(_texts(_values));
    }

protected:
    RecordStatPanel(const QString& heading, const QString& hint, const QStringList& captions,
                    double height, Compute compute, Texts texts, QWidget* parent)
        : StatPanelFrame(heading, hint, captions, height, parent),
          _chart(new Chart),
          _compute(std::move(compute)),
          _texts(std::move(texts)) {
        setChart(_chart);
    }

private:
    Chart* _chart;
    Compute _compute;
    Texts _texts;
    Records _list;
    Figures _values{};
    bool _taken = false;
};

}  // namespace widgets
