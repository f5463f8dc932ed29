#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "client/features/patient/patient_record_cards.h"

class QStackedLayout;

namespace framework {
class Empty;
class VirtualListView;
}  // namespace framework

namespace models {
class OraTimelineRecord;
}

namespace client {

class PatientRecordListModel;
class PatientRecordDelegate;

using PatientRecords = QList<std::shared_ptr<models::OraTimelineRecord>>;

// One tab of the patient page: its records as cards in a virtualised list (cards, and their
// Markdown views, exist only for rows near the viewport), or the empty text in a card when
// there are none. With a card width, rows hold as many cards of that width as fit; else one
// full-width card per row. "详情" calls `onDetail` with the record. UI thread.
class PatientRecordList : public QWidget {
    Q_OBJECT
public:
    using OnDetail = std::function<void(std::shared_ptr<models::OraTimelineRecord>)>;

    PatientRecordList(QString emptyText, RecordPlace place, int cardWidth, int spacing,
                      OnDetail onDetail, QWidget* parent = nullptr);
    ~PatientRecordList() override;

    void setRecords(PatientRecords records);
    const PatientRecords& records() const { return _records; }
    // The shown records changed in place: live cards are built again.
    void refresh();

    framework::VirtualListView* view() const { return _view; }
    framework::Empty* emptyView() const { return _empty; }
    bool showsEmpty() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateColumns();

    PatientRecords _records;
    int _cardWidth;
    QStackedLayout* _stack;
    framework::Empty* _empty;
    framework::VirtualListView* _view;
    std::unique_ptr<PatientRecordListModel> _model;
    std::unique_ptr<PatientRecordDelegate> _delegate;
};

}  // namespace client
