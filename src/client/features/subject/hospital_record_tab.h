#pragma once

#include <QList>
#include <QWidget>
#include <memory>

#include "client/features/subject/hospital_card_content.h"

class QStackedWidget;

namespace framework {
class Empty;
class VirtualListView;
}  // namespace framework

namespace client {

class HospitalRecordModel;
class HospitalRecordDelegate;
class UnifiedRecordCard;

// One hospital tab: the tab's empty text while it has no records, else its record cards in a
// virtualised list, either as rows of as many 500-wide cards as fit (`Layout::wide`) or one
// full-width card per row (`Layout::full`). Only the rows near the viewport have widgets.
// UI thread.
class HospitalRecordTab : public QWidget {
    Q_OBJECT
public:
    enum class Layout { wide, full };
    static constexpr int kCardWidth = 500;
    static constexpr int kSpacing = 10;

    HospitalRecordTab(Layout layout, const QString& emptyText, QWidget* parent = nullptr);
    ~HospitalRecordTab() override;

    // Replaces every card.
    void setCards(QList<HospitalCardContent> cards);
    // Replaces the card of one record.
    void updateCard(int index, const HospitalCardContent& card);
    int cardCount() const;
    int columnCount() const;
    framework::VirtualListView* list() const { return _list; }
    framework::Empty* empty() const { return _empty; }
    // The live cards, in record order; records outside the live window have none.
    QList<UnifiedRecordCard*> liveCards() const;

Q_SIGNALS:
    // "详情" on the card of the record at `index`.
    void detailRequested(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Layout _layout;
    std::unique_ptr<HospitalRecordModel> _model;
    std::unique_ptr<HospitalRecordDelegate> _delegate;
    QStackedWidget* _stack;
    framework::Empty* _empty;
    framework::VirtualListView* _list;
};

}  // namespace client
