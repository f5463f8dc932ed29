#include "agent_benches/zareve/page/zareve_bench_task_defaults.h"

#include <QDir>
#include <QSet>

#include "agent_benches/zareve/zareve_bench_bootstrap.h"
#include "velmora/core/tool/tool_access_policy.h"

namespace agent_benches {

velmora::ToolAccessPolicy zareveBenchMessagePolicy(bool chinesePublisherBatch) {
    velmora::ToolAccessPolicy policy;
    policy.version = 2;
    if (chinesePublisherBatch) {
        policy.id = QStringLiteral("zareve-bench.chinese-publisher-batch");
        policy.allowedToolIds = {QStringLiteral("skill"),
                                 QStringLiteral("zareve_build_chinese_source_batch")};
        policy.reason =
            QStringLiteral("此任务尚处于中文出版者题录待审核阶段；请先建立并审核中文资料批次。");
        return policy;
    }
    policy.id = QStringLiteral("zareve-bench.authoring");
    const QStringList& allowed = zareveBenchAuthoringAllowlist();
    policy.allowedToolIds = QSet<QString>(allowed.begin(), allowed.end());
    policy.reason = QStringLiteral(
        "Zareve 工作台只允许当前知识库内的文件工具、声明的来源、作业与本地草稿工具。");
    return policy;
}

QString zareveStarterGoal(const KnowledgeLibrary& library) {
    return QStringLiteral("为“") + library.name() +
           QStringLiteral(
               "”建立一份基础资料包：优先整理当前专科的指南与共识，记录公开来源、"
               "适用范围、版本信息和无法取得全文的证据不确定性。");
}

ZareveTaskTemplate zareveStarterTemplate(const KnowledgeLibrary& library) {
    const QString specialty = library.specialtyId().toLower();
    for (const QString& word :
         {QStringLiteral("drug"), QStringLiteral("medication"), QStringLiteral("药")})
        if (specialty.contains(word)) return ZareveTaskTemplate::medicationLibrary;
    return ZareveTaskTemplate::guidelineDigest;
}

QString zareveTaskPlanPath(const QString& workspacePath) {
    return QDir(QDir(workspacePath).filePath(QStringLiteral("runs")))
        .filePath(QStringLiteral("zareve-task-plan.json"));
}

}  // namespace agent_benches
