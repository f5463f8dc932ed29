#pragma once

#include <QString>

namespace framework {

// The passage of a patient's admission record that the user selected in the review benches.
// Never encoded.
struct PatientRecordSelected {
    QString empi;  // the patient's master index
    qint64 tableId = -1;
    qint64 tableType = 12;  // admission records
    QString tableProp;      // section key of the selection (a RecordProp key)
    QString code;           // diagnosis code; empty when the patient has none
    QString content;        // the selected text, or the whole section

    bool operator==(const PatientRecordSelected&) const = default;
};

}  // namespace framework
