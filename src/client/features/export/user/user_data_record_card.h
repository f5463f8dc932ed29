#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "framework/widgets/containers.h"
#include "models/nodes/quiz_settle_item_data.h"

class QLabel;
class QToolButton;

namespace framework {
class ElidedLabel;
}

namespace models {
struct UserQuizSimple;
struct UserReport;
struct UserSummarySimple;
}  // namespace models

namespace client {

// One record of a data-screen history, on one row: its picture (24 × 24, round, the fallback
// picture without one), its text on one line, for a questionnaire result a ring and
// "original/total" per settle item (a gap without any), the subject's and the author's names, the
// time, and a chevron that calls `onOpen`. A questionnaire card keeps its text a quarter of the
// window wide, its names 120 and its time 110; the others give the text the room left. UI thread.
class UserDataRecordCard : public framework::CommonContainer {
    Q_OBJECT
public:
    struct Line {
        QString img;
        QString text;
        QString names;
        QString time;
        // Present for a questionnaire result, whose card has the settle row.
        std::optional<QList<models::QuizSettleItemData>> settleItems;
    };
    // The name text is the subject's name ("未入组" without one), "/" and the author ("无").
    // Unreadable settle items are logged and shown as none.
    static Line lineOf(const models::UserQuizSimple& quiz);
    static Line lineOf(const models::UserSummarySimple& summary);
    static Line lineOf(const models::UserReport& report);

    UserDataRecordCard(const Line& line, std::function<void()> onOpen, QWidget* parent = nullptr);

    framework::ElidedLabel* text() const { return _text; }
    framework::ElidedLabel* names() const { return _names; }
    framework::ElidedLabel* time() const { return _time; }
    // The "original/total" texts of the settle items, in order.
    const QList<QLabel*>& settleTexts() const { return _settleTexts; }
    QToolButton* openButton() const { return _open; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitText();

    bool _questionnaire;
    framework::ElidedLabel* _text = nullptr;
    framework::ElidedLabel* _names = nullptr;
    framework::ElidedLabel* _time = nullptr;
    QList<QLabel*> _settleTexts;
    QToolButton* _open = nullptr;
};

}  // namespace client
