#pragma once

#include <QWidget>

#include "client/data/models/inquiry_records.h"
#include "client/data/models/scoring_records.h"

class QLabel;

namespace client {

// The review history's cards: the record ("tableId.empi", bold), the input and the output
// ("无" when absent) and the creation time ("yyyy-MM-dd HH:mm", local), each on one line cut
// with an ellipsis. UI thread.

class ScoringHistoryCard : public QWidget {
    Q_OBJECT
public:
    explicit ScoringHistoryCard(const DwdScoringManual& scoring, QWidget* parent = nullptr);
};

// A tap on the output shows the whole output in a tooltip below it.
class DialogHistoryCard : public QWidget {
    Q_OBJECT
public:
    explicit DialogHistoryCard(const DwdRecordInquiry& turn, QWidget* parent = nullptr);

    QLabel* outputLabel() const { return _output; }
    // What a tap on the output shows.
    void showOutput();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString _wholeOutput;
    QLabel* _output;
};

}  // namespace client
