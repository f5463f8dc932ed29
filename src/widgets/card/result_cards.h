#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "models/report/stat_recognize_simple.h"
#include "models/report/user_report.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

class QPushButton;

namespace widgets {

// The cards of a subject's result records in the data lists; they show and report taps only.

// An AI summary: its categories with their values as links. With `onEdit` a link reports its
// category's node id and "修改" reports -1.
class SummaryCard : public QWidget {
    Q_OBJECT
public:
    SummaryCard(models::UserSummary summary, std::function<void(qint64)> onEdit = {},
                QWidget* parent = nullptr);

    // The link text: the value alone when the label is missing or equals it, else
    // "label（value）".
    static QString linkText(const models::CategoryItemData& category);
};

// A settled questionnaire: a ring per dimension filled to original ÷ total, and "详情".
class QuizSettleCard : public QWidget {
    Q_OBJECT
public:
    QuizSettleCard(models::UserQuiz quiz, double width, double margin,
                   std::function<void()> onDetail = {}, QWidget* parent = nullptr);

    // original ÷ total held within 0…1; 0 when that is not a number.
    static double fillOf(double original, double total);
};

// A keyword risk recognition: the keyword in its level's colour and the text.
class StatRecognizeCard : public QWidget {
    Q_OBJECT
public:
    explicit StatRecognizeCard(models::StatRecognizeSimple recognition, QWidget* parent = nullptr);
};

// A generated report with "查看". A physiological session report (type 102) is available only
// when its local folder exists, checked once when the card is built; an unavailable one draws
// "查看" grey and answers it with the toast "本地数据不存在,无法查看".
class UserReportCard : public QWidget {
    Q_OBJECT
public:
    UserReportCard(models::UserReport report, double width, double margin,
                   std::function<void(const models::UserReport&)> onView,
                   QWidget* parent = nullptr);

    static bool isAvailable(const models::UserReport& report);
    bool available() const { return _available; }
    QPushButton* viewButton() const { return _view; }

private:
    models::UserReport _report;
    bool _available;
    QPushButton* _view = nullptr;
};

}  // namespace widgets
