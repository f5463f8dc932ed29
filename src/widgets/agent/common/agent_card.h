#pragma once

#include <QWidget>
#include <utility>

#include "widgets/agent/common/card_widgets.h"

namespace widgets {

// The base of the result cards that show one output record: the record, the width (≤ 0: no
// fixed width) and the body built from them. setOutput rebuilds the body from a new record.
// Subclasses build in build() and call refresh() at the end of their constructor.
template <class Record>
class AgentCard : public QWidget {
public:
    void setOutput(Record record) {
        _record = std::move(record);
        refresh();
    }
    const Record& output() const { return _record; }
    double cardWidth() const { return _width; }

protected:
    AgentCard(Record record, double width, QWidget* parent)
        : QWidget(parent), _record(std::move(record)), _width(width) {}
    virtual QWidget* build() = 0;
    void refresh() { _body = setCardBody(this, _body, build()); }

    Record _record;
    double _width;

private:
    QWidget* _body = nullptr;
};

}  // namespace widgets
