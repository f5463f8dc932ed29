#pragma once

#include <QList>
#include <functional>
#include <memory>

#include "chat/widgets/panel/bottom_panel.h"
#include "models/nodes/category_item_data.h"
#include "models/nodes/record_item_data.h"

class QPushButton;

namespace models {
class DimsReportMessage;
class SummaryMessage;
}  // namespace models

namespace chat {

// The read-only result panels of the chat view (500 px, scrolling): their cards, then "确认",
// which calls the done callback. The view then removes the panel and goes on.

// One card per dimension: its result, a bar filled to score ÷ 100 (held within 0 and 1), its
// explanation.
class QuizReportPanel : public BottomPanel {
    Q_OBJECT
public:
    QuizReportPanel(std::shared_ptr<models::DimsReportMessage> message, std::function<void()> done,
                    QWidget* parent = nullptr);
    QPushButton* confirmButton() const { return _confirm; }

private:
    QPushButton* _confirm;
};

// The summary's title and one card per category: its icon (an SVG from an allowed address,
// 48 × 48), its text over its value in bold (empty texts where absent).
class SummaryPanel : public BottomPanel {
    Q_OBJECT
public:
    SummaryPanel(std::shared_ptr<models::SummaryMessage> message,
                 QList<models::CategoryItemData> categories, std::function<void()> done,
                 QWidget* parent = nullptr);
    QPushButton* confirmButton() const { return _confirm; }

private:
    QPushButton* _confirm;
};

// "结果" and one card per record: its text in bold over its content.
class RecordsPanel : public BottomPanel {
    Q_OBJECT
public:
    RecordsPanel(QList<models::RecordItemData> records, std::function<void()> done,
                 QWidget* parent = nullptr);
    QPushButton* confirmButton() const { return _confirm; }

private:
    QPushButton* _confirm;
};

}  // namespace chat
