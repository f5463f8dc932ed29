#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/tool/tool_definition.h"
#include "velmora/core/tool/truncation/output_truncator.h"

namespace velmora {

class PermissionGate;
class VFSContext;

// The "read_file" tool: a text file as numbered lines (windows of at most 2,000 lines, lines cut
// at 2,000 code units, 204,800 in all), .docx/.xlsx/.pptx as their Markdown in the same view,
// images and PDFs as attachments. Paths go through the call's VFS context, or are confined to
// `workingDirectory` (none refuses every path). The permission gate is asked ("read") after
// resolving and before the file is touched. A missing file is retried without blanks in its
// name, falls back to SKILL.md below "skill://", and gets similar names suggested. Every failure
// is an error result. UI thread; files are read, inspected and encoded on a worker thread.
class ReadTool : public ToolDefinition {
public:
    ReadTool(std::optional<OutputTruncator> truncator, std::optional<QString> workingDirectory,
             std::shared_ptr<PermissionGate> gate);

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

    // "image/…", "application/pdf", … by the path's extension in lower case.
    static QString mimeType(const QString& path);
    // Of the binary extensions, or a NUL or over 30 % control bytes in its first 4,096 bytes.
    // A file that cannot be read counts as not binary. Any thread.
    static bool isBinaryFile(const QString& path);

private:
    // Both modes: resolved and confined, then read, retried without blanks or answered as
    // missing.
    QCoro::Task<ToolExecutionResult> readPath(QString path, qint64 offset, qint64 limit,
                                              ToolContext context);
    // The existing file at `physical`, after the permission gate; a read the user was asked
    // for is not reusable.
    QCoro::Task<ToolExecutionResult> readExisting(QString physical, QString path, qint64 offset,
                                                  qint64 limit, ToolContext context);
    QCoro::Task<ToolExecutionResult> readAllowed(QString physical, QString path, qint64 offset,
                                                 qint64 limit, ToolContext context);
    QCoro::Task<ToolExecutionResult> readTextFile(QString physical, QString path, qint64 offset,
                                                  qint64 limit, std::shared_ptr<VFSContext> vfs);
    // Whether the rules ask the user before `physical` is read.
    bool asksToRead(const QString& physical, const VFSContext* vfs) const;
    // Nullopt when the gate lets the file be read, else the refusal.
    QCoro::Task<std::optional<QString>> askToRead(QString physical,
                                                  std::shared_ptr<VFSContext> vfs);
    QCoro::Task<std::optional<ToolExecutionResult>> trySkillMdFallback(
        QString path, std::shared_ptr<VFSContext> vfs);

    std::optional<OutputTruncator> _truncator;
    std::optional<QString> _workingDirectory;
    std::shared_ptr<PermissionGate> _gate;
};

}  // namespace velmora
