#pragma once

#include <QScrollArea>

#include "chat/widgets/card/htp_card.h"

class QLabel;
class QPushButton;

namespace chat {

class CardPicture;

// The drawing-test report read-only: the drawing, then the feature, preliminary (insight) and
// final report texts; "重新生成" (with the feature text, when there is one) and "下一步" when
// their callbacks are given. It stands in until the report widgets bring the editor.
class HtpReportView : public QScrollArea {
    Q_OBJECT
public:
    explicit HtpReportView(HtpEditorArgs args, QWidget* parent = nullptr);

    QStringList sectionTexts() const;
    QPushButton* regenerateButton() const { return _regenerate; }
    QPushButton* nextButton() const { return _next; }

private:
    HtpEditorArgs _args;
    CardPicture* _drawing = nullptr;
    QList<QLabel*> _sections;
    QPushButton* _regenerate = nullptr;
    QPushButton* _next = nullptr;
};

}  // namespace chat
