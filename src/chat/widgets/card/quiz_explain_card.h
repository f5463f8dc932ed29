#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "models/messages/quiz_messages.h"
#include "models/nodes/quiz_explain_item_data.h"

class QLabel;
class QVariantAnimation;

namespace framework {
class PercentRing;
}

namespace chat {

class CardActionBar;

// One scored dimension: a score ring filling over 1 s with the score in its centre, the
// dimension's text and its explanation. For application ids 101 and 301 the ring shows the
// original score of its original total, otherwise the score of 100; a total of 0 or less counts
// as 100. `single` (the only dimension) draws it large and vertical.
class QuizExplainIndicatorWidget : public QWidget {
    Q_OBJECT
public:
    QuizExplainIndicatorWidget(models::QuizExplainItemData item, bool single,
                               QWidget* parent = nullptr);

    // The fraction the ring fills to.
    double ringTarget() const { return _target; }
    double ringRadius() const { return _radius; }
    framework::PercentRing* ring() const { return _ring; }
    // The number in the ring's centre.
    QString shownScore() const;

private:
    double _target = 0;
    double _radius;
    qint64 _shown = 0;
    framework::PercentRing* _ring;
    QVariantAnimation* _fill;
};

// The scores of a finished questionnaire (type 202): an indicator per dimension and one button,
// the first option's text or "确定", that calls `onNext`.
class QuizExplainCard : public QWidget {
    Q_OBJECT
public:
    QuizExplainCard(models::QuizExplainMessage message, std::function<void()> onNext,
                    QWidget* parent = nullptr);

    const QList<QuizExplainIndicatorWidget*>& indicators() const { return _indicators; }
    CardActionBar* actionBar() const { return _bar; }

private:
    QList<QuizExplainIndicatorWidget*> _indicators;
    CardActionBar* _bar;
};

}  // namespace chat
