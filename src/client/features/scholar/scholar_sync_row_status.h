#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "agent_benches/scholar/sync/scholar_subject_sync_service.h"
#include "agent_benches/scholar/sync/scholar_sync_state.h"
#include "models/research/user_subject.h"

namespace client {

enum class ScholarSyncRowState { none, waiting, running, done, partial, failed, cancelled };

// What a subject's row of the sync dialog shows as its status.
struct ScholarSyncRowStatus {
    ScholarSyncRowState state = ScholarSyncRowState::none;
    QString label;   // never empty
    QString detail;  // empty when there is nothing to add

    // The chip's text: the label, then a space and the detail when there is one.
    QString text() const { return detail.isEmpty() ? label : label + u' ' + detail; }
    bool operator==(const ScholarSyncRowStatus&) const = default;
};

struct ScholarSyncRowColors {
    QColor text;
    QColor background;
};

// The running item, when there is one, decides; otherwise the persisted record.
ScholarSyncRowStatus scholarSyncRowStatus(
    const std::optional<agent_benches::ScholarSubjectSyncRecord>& record,
    const std::optional<agent_benches::SubjectSyncItem>& item);
ScholarSyncRowColors scholarSyncRowColors(ScholarSyncRowState state);

// "MM-dd HH:mm" of an epoch-millisecond time, in local time.
QString scholarSyncWatermarkText(qint64 epochMs);
// The name with the subject number in full-width parentheses, or what of them there is.
QString scholarSubjectDisplayName(const models::UserSubject& subject);
// The group name and "编号 <subjectIndex>", joined by " · ".
QString scholarSubjectSecondary(const models::UserSubject& subject);

}  // namespace client
