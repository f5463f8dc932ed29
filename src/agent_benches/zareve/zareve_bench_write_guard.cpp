#include "agent_benches/zareve/zareve_bench_write_guard.h"

#include <QDir>

#include "agent_benches/agent_benches_logging.h"
#include "framework/core/json/json.h"
#include "velmora/core/path/path_confinement.h"
#include "velmora/core/tool/tools/file_tool_paths.h"
#include "velmora/core/tool/tools/write_tool.h"

namespace agent_benches {

namespace {

const char* const kWritableFolders[] = {"artifacts", "drafts", "working"};

}  // namespace

const QString ZareveGuardedWriteTool::kDeniedCode =
    QStringLiteral("zareve_bench.file_write_denied");

ZareveGuardedWriteTool::ZareveGuardedWriteTool(QString workspacePath,
                                               std::shared_ptr<velmora::PermissionGate> gate)
    : _workspacePath(QDir::cleanPath(std::move(workspacePath))),
      _write(std::make_shared<velmora::WriteTool>(_workspacePath, std::move(gate))) {}

ZareveGuardedWriteTool::~ZareveGuardedWriteTool() = default;

QString ZareveGuardedWriteTool::id() const { return _write->id(); }
QString ZareveGuardedWriteTool::description() const {
    return _write->description() +
           QStringLiteral(" In this workbench only artifacts/, drafts/ and working/ are writable.");
}
Json ZareveGuardedWriteTool::inputSchema() const { return _write->inputSchema(); }
bool ZareveGuardedWriteTool::validateParameters(const Json& params) const {
    return _write->validateParameters(params);
}

QCoro::Task<velmora::ToolExecutionResult> ZareveGuardedWriteTool::execute(
    Json params, velmora::ToolContext context) {
    std::optional<QString> requested = framework::json::optString(params, "filePath");
    if (!requested) {
        if (const std::optional<QString> raw = framework::json::optString(params, "raw"))
            requested = velmora::WriteTool::rawString(*raw, QStringLiteral("filePath"));
    }
    // Without a path the write tool gives its own parameter error.
    if (requested) {
        QCoro::Task<bool> checking = allows(*requested, context);
        if (!co_await std::move(checking)) {
            qCWarning(lcAgentBenches).noquote()
                << "Bench write refused outside the writable folders";
            co_return velmora::ToolExecutionResult::error(
                kDeniedCode, QStringLiteral("只能写入 artifacts、drafts 或 working 目录"));
        }
    }
    QCoro::Task<velmora::ToolExecutionResult> writing =
        _write->execute(std::move(params), std::move(context));
    co_return co_await std::move(writing);
}

QCoro::Task<bool> ZareveGuardedWriteTool::allows(QString requested,
                                                 velmora::ToolContext context) const {
    const std::shared_ptr<velmora::VFSContext> vfs =
        context.hasVFS() ? context.vfsContext : nullptr;
    QString physical;
    try {
        QCoro::Task<QString> resolving = velmora::resolveToolPath(
            velmora::WriteTool::targetPath(requested, vfs != nullptr), vfs, _workspacePath);
        physical = co_await std::move(resolving);
    } catch (const std::exception&) {
        co_return false;
    }
    physical = QDir::cleanPath(physical);
    for (const char* folder : kWritableFolders) {
        const QString root = QDir(_workspacePath).filePath(QString::fromLatin1(folder));
        if (velmora::isConfinedTo(physical, root)) co_return true;
    }
    co_return false;
}

}  // namespace agent_benches
