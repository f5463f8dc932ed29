#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "client/data/export/export_fetch_records.h"
#include "client/data/stores/export_row.h"
#include "models/export/export_column.h"
#include "models/export/export_metadata.h"
#include "models/export/export_tables.h"
#include "models/hospital/torvanel/ora_patient_profile.h"
#include "models/research/user_subject.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

// The cell writers both wide-table shapes share. None of them fails on its input: a record
// without metadata, or whose embedded JSON text cannot be read, contributes fewer cells. Pure;
// any thread.
namespace client {

// Column keys of the wide tables.
struct ExportKeys {
    static QString quizName(qint64 jsonId);
    static QString quizDimScore(qint64 jsonId, const QString& dimId);
    static QString quizDimResult(qint64 jsonId, const QString& dimId);
    static QString quizNode(qint64 jsonId, qint64 nodeId);
    static QString quizStartTime(qint64 jsonId);
    static QString quizTimestamp(qint64 jsonId);
    static QString formNode(qint64 jsonId, qint64 nodeId);
    static QString formStartTime(qint64 jsonId);
    static QString formTimestamp(qint64 jsonId);
    static QString device(qint64 type, const QString& prop);
    static QString patient(qint64 type, const QString& prop);
};

// A time in epoch milliseconds as local "yyyy-MM-dd HH:mm"; a start time that is absent or below
// 1 is an empty text.
QString formatExportTime(qint64 epochMs);
QString formatExportStartTime(const std::optional<qint64>& epochMs);
// A value as the text a cell shows: texts unchanged, null as "", anything else as compact JSON.
QString exportCellText(const framework::Json& value);
// A time value as epoch milliseconds: an integer as it is, a text holding a decimal integer
// parsed; none for anything else.
std::optional<qint64> exportEpochMillis(const framework::Json& value);

// The metadata of one build looked up by id; the lists must outlive it.
class ExportMetadataIndex {
public:
    ExportMetadataIndex(const QList<models::QuizMetadata>& quizzes,
                        const QList<models::FormMetadata>& forms,
                        const QList<models::DataTypeMetadataVO>& patientTypes,
                        const QList<models::DataTypeMetadataVO>& deviceTypes);
    const models::QuizMetadata* quiz(qint64 jsonId) const;  // the first with that id
    const models::FormMetadata* form(qint64 jsonId) const;
    bool formHasItem(qint64 jsonId, qint64 nodeId) const;
    bool hasPatientType(qint64 type) const { return _patientTypes.contains(type); }
    bool hasDeviceType(qint64 type) const { return _deviceTypes.contains(type); }

private:
    QHash<qint64, const models::QuizMetadata*> _quizzes;
    QHash<qint64, const models::FormMetadata*> _forms;
    QHash<qint64, QSet<qint64>> _formItems;
    QSet<qint64> _patientTypes;
    QSet<qint64> _deviceTypes;
};

void fillQuizRowWithMetadata(const models::UserQuiz& quiz, const ExportMetadataIndex& metadata,
                             ExportRow& row);
void fillFormRowWithMetadata(const models::UserSummary& summary,
                             const ExportMetadataIndex& metadata, ExportRow& row);
// The table-row writers write each grid's value as its cell text, but the record time ("recordTime"
// or "timestamp", epoch milliseconds) as formatExportTime does, empty when below 1; a record time
// that is no integer stays as sent.
void fillPatientRowWithMetadata(const models::TableRow& tableRow,
                                const models::OraPatientExportVO& table,
                                const ExportMetadataIndex& metadata, ExportRow& row);
void fillDeviceHealthRowWithMetadata(const models::TableRow& tableRow,
                                     const models::DeviceHealthExportVO& table,
                                     const ExportMetadataIndex& metadata, ExportRow& row);

// The 24 columns of the demographic block, in block order.
const QList<models::ExportColumn>& demographicColumns();
// The 24 cells for `subject` (may be null): each profile field from the profile whose patIdNo
// is the subject's subjectNo, else, when that is missing or null, from the one whose patIndex is
// its subjectIndex.
void writeDemographicCells(const models::UserSubject* subject, const PatientProfiles& profiles,
                           ExportRow& row);

}  // namespace client
