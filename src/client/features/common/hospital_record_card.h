#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace framework {
class ElidedLabel;
}

namespace client {

struct HospitalRecordCardOptions {
    // Shows "详情" beside the content; runs on its press.
    std::function<void()> onDetail{};
    // Runs when the card is clicked.
    std::function<void()> onTap{};
    // Invalid: black.
    QColor titleColor{};
};

// The card of one hospital record: a header of the kind's tag (its label in the tag colour on a
// 10 % tint with a 50 % border), the title in bold on one line, cut with an ellipsis, and the
// date in grey at the right; with a content view, a thin divider and the content, with a small
// "详情" button at its right when the options give onDetail. The card sits in the kit's
// CommonContainer. UI thread.
class HospitalRecordCard : public QWidget {
    Q_OBJECT
public:
    HospitalRecordCard(QWidget* content, QColor tagColor, QString tagLabel, QString date,
                       QString title, HospitalRecordCardOptions options = {},
                       QWidget* parent = nullptr);

    QLabel* tag() const { return _tag; }
    framework::ElidedLabel* title() const { return _title; }
    QLabel* date() const { return _date; }
    // Null without onDetail or without content.
    QPushButton* detailButton() const { return _detail; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> _onTap;
    QLabel* _tag;
    framework::ElidedLabel* _title;
    QLabel* _date;
    QPushButton* _detail = nullptr;
};

}  // namespace client
