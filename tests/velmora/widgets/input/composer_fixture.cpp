#include "composer_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "framework/core/errors.h"
#include "framework/platform/elided_label.h"
#include "support/run_task.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/resource_registry_store.h"
#include "velmora/stores/workspace_store.h"
#include "velmora/support/app_data_home.h"
#include "velmora/widgets/input/smart_input_area.h"
#include "velmora/widgets/input/smart_input_field.h"
#include "velmora/widgets/input/widgets/composer_popup_list.h"

namespace velmora_testing {

ComposerTest::ComposerTest() = default;
ComposerTest::~ComposerTest() = default;

void ComposerTest::SetUp() {
    _home = std::make_unique<AppDataHome>(_homeDir.path());
    ChatTurnTest::SetUp();
    // The system namespace (tenant "m1", the registry's active language) lists its skills
    // before the account's, so "data-analyst" comes first whatever order a folder is read in.
    auto& paths = velmora::UnifiedPathService::instance();
    writeSkillFolder(paths.getSystemDir() + QStringLiteral("/m1/zh/skills"),
                     QStringLiteral("data-analyst"), QStringLiteral("Reads tables"));
    const QString accountSkills = paths.getAccountSkillsDir(QStringLiteral("7"));
    writeSkillFolder(accountSkills, QStringLiteral("pdf-reader"), QStringLiteral("Reads PDFs"));
    for (int i = 0; i < 10; ++i)
        writeSkillFolder(accountSkills, QStringLiteral("skill-%1").arg(i), QStringLiteral("Step"));
    auto registry = std::make_shared<velmora::ResourceRegistry>(
        paths, std::make_shared<velmora::PluginLoader>());
    testing_support::runTask(registry->preloadAll(QStringLiteral("7"), QStringLiteral("m1")));
    skills = std::make_shared<velmora::ResourceRegistryStore>();
    skills->attachRegistry(registry);
    locator.registerSingleton(skills);

    const QString files = QDir(root).filePath(QStringLiteral("files"));
    QDir().mkpath(files);
    QStringList names{"Report.md", "notes.txt", "main.py"};
    for (int i = 0; i < 9; ++i) names << QStringLiteral("rep_%1.csv").arg(i);
    for (const QString& name : names) {
        QFile file(QDir(files).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    workspace = std::make_shared<velmora::WorkspaceStore>();
    testing_support::runTask(workspace->setRootDirectory(files));
    testing_support::runTask(workspace->setCurrentDirectory(files));
    locator.registerSingleton(workspace);
    build();
}

void ComposerTest::TearDown() {
    if (chat && chat->isTyping()) testing_support::runTask(chat->stopGeneration());
    // A closed sheet's waiting coroutine resumes from a posted call: deliver it before the end.
    QCoreApplication::processEvents();
    window.reset();
    ChatTurnTest::TearDown();
    _home.reset();
}

void ComposerTest::build(QWidget* accessory) {
    window = std::make_unique<QWidget>();
    window->resize(900, 480);
    auto* column = new QVBoxLayout(window.get());
    column->addStretch(1);
    // The chat of ChatTurnTest is owned by the fixture: the composer shares it without owning.
    std::shared_ptr<velmora::MessageStore> store(chat.get(), [](velmora::MessageStore*) {});
    composer = new velmora::SmartInputArea({.messageStore = store,
                                            .agentStore = agents,
                                            .providerStore = providers,
                                            .onSend = [this](QString text) -> QCoro::Task<> {
                                                sent << text;
                                                if (sendFailure)
                                                    throw framework::StateError(*sendFailure);
                                                co_return;
                                            },
                                            .inputAccessory = accessory},
                                           window.get());
    column->addWidget(composer);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    composer->field()->setFocus();
}

void ComposerTest::type(const QString& text) {
    QTest::keyClicks(composer->field(), text);
    QCoreApplication::processEvents();
}

void ComposerTest::pressEnter(Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(composer->field(), Qt::Key_Return, modifiers);
    QCoreApplication::processEvents();
}

QString ComposerTest::text() const { return composer->field()->toPlainText(); }

int ComposerTest::caret() const { return composer->field()->caret(); }

std::optional<QStringList> ComposerTest::listRows(const char* list) const {
    auto* overlay = window->findChild<velmora::ComposerPopupList*>(QString::fromLatin1(list));
    if (!overlay || !overlay->isVisible()) return std::nullopt;
    QStringList rows;
    for (auto* title :
         overlay->findChildren<framework::ElidedLabel*>(QStringLiteral("composerPopupTitle")))
        if (title->parentWidget()->isVisible()) rows << title->fullText();
    return rows;
}

void ComposerTest::tapRow(const char* list, int index) {
    auto* overlay = window->findChild<velmora::ComposerPopupList*>(QString::fromLatin1(list));
    ASSERT_NE(overlay, nullptr);
    const QList<QWidget*> rows =
        overlay->findChildren<QWidget*>(QStringLiteral("composerPopupRow"));
    ASSERT_TRUE(index >= 0 && index < rows.size());
    QTest::mouseClick(rows[index], Qt::LeftButton);
    QCoreApplication::processEvents();
}

QStringList ComposerTest::pillValues() const {
    QStringList values;
    for (QLabel* label : composer->findChildren<QLabel*>(QStringLiteral("contextPillValue")))
        values << label->text();
    return values;
}

void ComposerTest::startEndlessTurn() {
    stream({contentChunk(QStringLiteral("thinking"))}, devserver::BodyEnd::hang);
    type(QStringLiteral("long question"));
    composer->setOnSend([this](QString text) { return chat->sendMessage(text); });
    pressEnter();
    ASSERT_TRUE(QTest::qWaitFor([this] { return chat->isTyping(); }, 5000));
}

}  // namespace velmora_testing
