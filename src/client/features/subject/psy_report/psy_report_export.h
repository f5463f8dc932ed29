#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

#include "client/features/subject/psy_report/psy_report_table.h"
#include "models/research/user_subject.h"

class QWidget;

namespace client::psy_report {

// The workbook's file name: subject name, subject number ("无编号" when empty; both "-" without
// a subject), the user id and the session folder's name joined by "_", then "_analysis.xlsx";
// the name made safe as one file name. None when nothing usable is left.
std::optional<QString> workbookFileName(const std::optional<models::UserSubject>& subject,
                                        qint64 userId, const QString& folderName);
// A sheet name from outside text: [ ] : * ? / \ and control characters become "_", quotes at
// either end are dropped, at most 31 characters; "Sheet1" when nothing is left.
QString sheetName(const QString& text);
// The parameter grid as one sheet: the column titles, then every row's cells in column order,
// all text cells. Throws framework::WorkbookError. Any thread.
QByteArray encodeReportWorkbook(const PsyReportTable& table, const QString& sheet);

// Copies the folder `source` with its subfolders into `target` (created 0700 when missing),
// without following links; files keep their bytes and become 0600, each written whole under a
// side name first. Refuses a target that is the source or lies inside it. Throws
// framework::IoError naming what failed. Any thread.
void copySessionFolder(const QString& source, const QString& target);

// The directory picker, in-window: the chosen directory, none when cancelled or when `parent`
// goes. UI thread.
QCoro::Task<std::optional<QString>> pickDirectory(QWidget* parent, QString title);

}  // namespace client::psy_report
