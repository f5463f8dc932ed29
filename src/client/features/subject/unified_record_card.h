#pragma once

#include <QWidget>

#include "client/features/subject/hospital_card_content.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace framework {
class ElidedLabel;
}

namespace widgets {
class DriskMarkdown;
}

namespace client {

// The common card of the hospital tabs: the tag in its colour, the bold one-line title and
// the grey time; below a divider the body (grey text, selectable markdown, or the examination
// and lab test columns) and "详情" while the content asks for it. `width` 0 fills the width.
// A card is reused for other records through setContent. UI thread.
class UnifiedRecordCard : public QWidget {
    Q_OBJECT
public:
    explicit UnifiedRecordCard(double width = 0, QWidget* parent = nullptr);

    void setContent(const HospitalCardContent& content);
    const HospitalCardContent& content() const { return _content; }
    QPushButton* detailButton() const { return _detail; }
    QLabel* titleLabel() const;

    // Only a body wraps; a card without one has the height of its head.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void detailRequested();

private:
    void buildBody();

    HospitalCardContent _content;
    QLabel* _tag;
    framework::ElidedLabel* _title;
    QLabel* _time;
    QWidget* _divider;
    QWidget* _bodyRow;
    QWidget* _body;
    // The body's markdown view, when it has one.
    widgets::DriskMarkdown* _markdown = nullptr;
    QPushButton* _detail;
};

}  // namespace client
