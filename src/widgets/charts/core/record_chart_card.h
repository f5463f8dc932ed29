#pragma once

#include <QList>
#include <memory>

#include "widgets/charts/core/health_chart_card.h"

namespace widgets {

// A health chart card over one list of records and a period. Lists travel as shared immutable
// objects, so "the same list" is the same pointer; `Series` is what the chart's preparation
// makes of them.
template <typename T, typename Series>
class RecordChartCard : public HealthChartCard {
public:
    using Records = std::shared_ptr<const QList<T>>;

    const Series& series() const { return _series; }
    const QList<T>& records() const {
        static const QList<T> none;
        return _list ? *_list : none;
    }

protected:
    using HealthChartCard::HealthChartCard;
    // Keeps the input; false when `onChange` is set and it equals the kept one.
    bool takeInput(Records list, qint64 start, qint64 end, bool onChange) {
        if (onChange && _taken && list == _list && start == _start && end == _end) return false;
        _taken = true;
        _list = std::move(list);
        _start = start;
        _end = end;
        return true;
    }

    Records _list;
    qint64 _start = 0;
    qint64 _end = 0;
    Series _series{};

private:
    bool _taken = false;
};

}  // namespace widgets
