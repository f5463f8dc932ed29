#include "client/screen/components/reports/psy_report_widget/psy_report_export.h"

#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <memory>

#include "client/bluetooth/safe_path_component.h"
#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/workbook/workbook.h"

namespace client::psy_report {

std::optional<QString> workbookFileName(const std::optional<models::UserSubject>& subject,
                                        qint64 userId, const QString& folderName) {
    const QString name = subject ? subject->name : QStringLiteral("-");
    const QString number = subject ? subject->subjectNumStr() : QStringLiteral("-");
    return safePathComponent(
        QStringList{name, number, QString::number(userId), folderName}.join(u'_') +
        QStringLiteral("_analysis.xlsx"));
}

QString sheetName(const QString& text) {
    QString out;
    for (const QChar c : text) {
        const bool bad = c.unicode() < 0x20 || QStringLiteral("[]:*?/\\").contains(c);
        out.append(bad ? QChar(u'_') : c);
    }
    while (out.startsWith(u'\'')) out.remove(0, 1);
    while (out.endsWith(u'\'')) out.chop(1);
    out = out.left(31);
    return out.isEmpty() ? QStringLiteral("Sheet1") : out;
}

QByteArray encodeReportWorkbook(const PsyReportTable& table, const QString& sheet) {
    framework::Workbook book;
    framework::WorkbookSheet& out = book.addSheet(sheetName(sheet));
    framework::WorkbookRow titles;
    for (const PsyReportColumn& column : table.columns) titles.append(column.title);
    out.appendRow(titles);
    for (const auto& row : table.rows) {
        framework::WorkbookRow cells;
        for (const PsyReportColumn& column : table.columns) cells.append(row.value(column.field));
        out.appendRow(cells);
    }
    return book.encode();
}

void copySessionFolder(const QString& source, const QString& target) {
    const QString from = QFileInfo(source).canonicalFilePath();
    if (from.isEmpty() || !QFileInfo(from).isDir()) {
        throw framework::IoError(QStringLiteral("the session folder is gone: ") + source);
    }
    if (!makeUserOnlyFolder(target)) {
        throw framework::IoError(QStringLiteral("the folder cannot be made: ") + target);
    }
    const QString to = QFileInfo(target).canonicalFilePath();
    if (to == from || to.startsWith(from + u'/')) {
        throw framework::IoError(QStringLiteral("the export folder lies in the session folder"));
    }
    QDirIterator it(
        from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
        QDirIterator::Subdirectories);
    const QDir base(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString destination = QDir(to).filePath(base.relativeFilePath(path));
        if (info.isDir()) {
            if (!makeUserOnlyFolder(destination)) {
                throw framework::IoError(QStringLiteral("the folder cannot be made: ") +
                                         destination);
            }
            continue;
        }
        framework::copyFileAtomically(path, destination, framework::FileAccess::UserOnly);
    }
}

QCoro::Task<std::optional<QString>> pickDirectory(QWidget* parent, QString title) {
    auto* dialog = new QFileDialog(parent, title);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("directoryPicker"));
    auto chosen = std::make_shared<std::optional<QString>>();
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [chosen](const QString& path) { *chosen = path; });
    dialog->open();
    co_await framework::signalOrGone(dialog, &QFileDialog::finished);
    co_return *chosen;
}

}  // namespace client::psy_report
