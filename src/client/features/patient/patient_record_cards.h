#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace models {
class OraTimelineRecord;
}

namespace client {

class HospitalRecordCard;

// Where a record card is shown: its own tab, or the merged timeline ("最近"), where a
// laboratory test shows only its doctor line and never "详情".
enum class RecordPlace { Tab, Timeline };

// Whether the record's card offers "详情": a short outpatient or admission record (no
// `hisPresent`), a short discharge (no `inhospStatus`), a course record with neither
// `recordContent` nor `diaBasis`, and in its own tab a laboratory test without its report text.
bool recordNeedsDetail(const models::OraTimelineRecord& record, RecordPlace place);

// The card of one record of any of the nine kinds: kind tag and colour, title, date (the time
// text as "yyyy-MM-dd HH:mm", "-" when absent, as sent when it is not a date) and content, the
// record texts shown as selectable Markdown that loads no remote picture. `onDetail` is offered
// only where recordNeedsDetail holds.
HospitalRecordCard* buildRecordCard(const models::OraTimelineRecord& record, RecordPlace place,
                                    std::function<void()> onDetail);

// The date text of a card.
QString recordDateText(const std::optional<QString>& time);

}  // namespace client
