#include "client/features/subject/psy_report/psy_report_export.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

#include "client/data/bluetooth/safe_path_component.h"
#include "framework/core/errors.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/workbook/workbook.h"

namespace client::psy_report {

namespace {

// The bytes of `source` into the new file `target`, in the kernel where it can (as cp does),
// else through Qt's copy. False when either fails.
bool copyFileBytes(const QString& source, const QString& target) {
#ifdef Q_OS_LINUX
    QFile in(source);
    QFile out(target);
    if (in.open(QIODevice::ReadOnly) &&
        out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) {
        qint64 left = in.size();
        while (left > 0) {
            const ssize_t n = ::copy_file_range(in.handle(), nullptr, out.handle(), nullptr,
                                                size_t(std::min<qint64>(left, 1 << 30)), 0);
            if (n <= 0) break;
            left -= n;
        }
        if (left == 0) return true;
        out.close();
        QFile::remove(target);
    }
#endif
    return QFile::copy(source, target);
}

}  // namespace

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
        // The platform's own copy (a clone or an in-kernel copy where the disk offers one) into
        // a side name, then renamed over the target: a failed copy leaves no torn file.
        const QString partial = destination + QStringLiteral(".part");
        QFile::remove(partial);
        if (!copyFileBytes(path, partial) ||
            !QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner)) {
            QFile::remove(partial);
            throw framework::IoError(QStringLiteral("cannot copy ") + path);
        }
        QFile::remove(destination);
        if (!QFile::rename(partial, destination)) {
            QFile::remove(partial);
            throw framework::IoError(QStringLiteral("cannot write ") + destination);
        }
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
