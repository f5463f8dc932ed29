// Scanning a page for a card over the demo scanner: the choice and progress dialogs, the toasts,
// one subscription per stream, and the private file written and removed.
#include "chat/widgets/card/sub_widgets/document_scan_flow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "chat/widgets/card/matrix/matrix_scan_dialog.h"
#include "chat/widgets/card/sub_widgets/scanned_form_store.h"
#include "plat/scanner/simulated_document_scanner.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"

namespace {

using chat::DocumentScanFlow;
using chat::MatrixScanDialog;
using Variant = DocumentScanFlow::Variant;

QList<MatrixScanDialog*> openChoices() {
    QList<MatrixScanDialog*> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QList<MatrixScanDialog*> dialogs = widget->findChildren<MatrixScanDialog*>();
        if (auto* dialog = qobject_cast<MatrixScanDialog*>(widget)) dialogs.prepend(dialog);
        for (MatrixScanDialog* dialog : dialogs) {
            if (dialog->isVisible()) open.append(dialog);
        }
    }
    return open;
}

MatrixScanDialog* waitForChoice() {
    testing_support::waitUntil([] { return !openChoices().isEmpty(); });
    return openChoices().value(0);
}

class DocumentScanFlowTest : public testing::Test {
protected:
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        chat::ScannedFormStore::purge();
        scanner = std::make_shared<plat::SimulatedDocumentScanner>();
        auto behaviour = scanner->behaviour();
        behaviour.scanDelayMs = 1;
        behaviour.pageSize = {248, 351};
        scanner->setBehaviour(behaviour);
        page.resize(400, 300);
        page.show();
    }
    void TearDown() override {
        for (auto* dialog : openChoices()) dialog->pop(false);
        chat::ScannedFormStore::purge();
    }
    void behave(std::function<void(plat::SimulatedDocumentScanner::Behaviour&)> change) {
        auto behaviour = scanner->behaviour();
        change(behaviour);
        scanner->setBehaviour(behaviour);
    }

    QWidget page;
    std::shared_ptr<plat::SimulatedDocumentScanner> scanner;
    testing_support::ToastRecorder toasts;
};

TEST_F(DocumentScanFlowTest, AChosenScannerDeliversAPrivateFileThatGoesWithTheFlow) {
    QString path;
    {
        DocumentScanFlow flow(Variant::ocr, scanner);
        QSignalSpy scanned(&flow, &DocumentScanFlow::imageScanned);
        // The demo page comes within milliseconds, so the progress dialog is looked at as the
        // scan begins: a poll may come after it has already closed again.
        bool progressShown = false;
        QObject::connect(&flow, &DocumentScanFlow::scanStarted, [&] {
            progressShown = flow.progressDialog() && flow.progressDialog()->isVisible();
        });
        flow.start(&page);
        EXPECT_TRUE(flow.isBusy());
        MatrixScanDialog* choice = waitForChoice();
        ASSERT_NE(choice, nullptr);
        ASSERT_EQ(choice->entries().size(), 1);
        EXPECT_EQ(choice->entries().first()->text(), QStringLiteral("演示扫描仪"));
        EXPECT_FALSE(flow.hasListSubscription());  // the OCR flow drops it once answered
        choice->entries().first()->click();
        ASSERT_TRUE(scanned.wait());
        EXPECT_TRUE(progressShown);
        path = scanned.first().first().toString();
        EXPECT_EQ(flow.scannedFile(), path);
        EXPECT_EQ(scanner->lastScanner(), QStringLiteral("演示扫描仪"));
        EXPECT_FALSE(flow.isBusy());
        EXPECT_FALSE(flow.selected());
        EXPECT_EQ(flow.progressDialog(), nullptr);
        EXPECT_FALSE(flow.hasImageSubscription());
        EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("扫描成功，已获取图像")});

        const QFileInfo file(path);
        EXPECT_TRUE(file.exists());
        EXPECT_TRUE(file.fileName().startsWith(QStringLiteral("scan_")));
        EXPECT_TRUE(file.fileName().endsWith(QStringLiteral(".jpg")));
        EXPECT_EQ(file.absolutePath(),
                  QFileInfo(chat::ScannedFormStore::directory()).absoluteFilePath());
        EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
        QImage written(path);
        EXPECT_EQ(written.size(), QSize(248, 351));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

// By keyboard: the choice opens on its first scanner, so Enter scans with it.
TEST_F(DocumentScanFlowTest, EnterInTheChoiceScansWithTheFirstScanner) {
    DocumentScanFlow flow(Variant::textInput, scanner);
    QSignalSpy scanned(&flow, &DocumentScanFlow::imageScanned);
    flow.start(&page);
    MatrixScanDialog* choice = waitForChoice();
    ASSERT_NE(choice, nullptr);
    choice->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(choice->window()));
    EXPECT_EQ(QApplication::focusWidget(), choice->entries().first());
    QTest::keyClick(choice->window()->windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(scanned.wait());
    EXPECT_EQ(scanner->lastScanner(), QStringLiteral("演示扫描仪"));
}

// A press beside the choice leaves it open; Escape answers as "取消" does: no scan, the flow no
// longer busy and the OCR options drawn again.
TEST_F(DocumentScanFlowTest, EscapeInTheChoiceCancelsItAndAPressBesideItDoesNothing) {
    DocumentScanFlow flow(Variant::ocr, scanner);
    QSignalSpy redraw(&flow, &DocumentScanFlow::redrawRequested);
    flow.start(&page);
    MatrixScanDialog* choice = waitForChoice();
    ASSERT_NE(choice, nullptr);
    choice->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(choice->window()));
    QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::qWait(10);
    EXPECT_EQ(openChoices().size(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(testing_support::waitUntil([&] { return openChoices().isEmpty(); }));
    EXPECT_TRUE(testing_support::waitUntil([&] { return !flow.isBusy(); }));
    EXPECT_EQ(redraw.size(), 1);
    EXPECT_TRUE(scanner->lastScanner().isEmpty());
}

TEST_F(DocumentScanFlowTest, ListsAnswerEachVariantItsOwnWay) {
    struct Case {
        const char* name;
        Variant variant;
        QList<framework::ScannerDevice> devices;
        int entries;  // -1: no dialog
        QStringList toasts;
    };
    const Case cases[] = {
        {"ocr, none", Variant::ocr, {}, 0, {QStringLiteral("未检测到可用扫描仪")}},
        {"text, none", Variant::textInput, {}, -1, {QStringLiteral("未检测到可用扫描仪")}},
        {"text, two and a nameless one",
         Variant::textInput,
         {{QStringLiteral("A"), {}, {}}, {QString(), {}, {}}},
         2,
         {}},
    };
    for (const Case& c : cases) {
        toasts.toasts.clear();
        behave([&](auto& b) { b.devices = c.devices; });
        DocumentScanFlow flow(c.variant, scanner);
        QSignalSpy redraw(&flow, &DocumentScanFlow::redrawRequested);
        flow.start(&page);
        if (c.entries < 0) {
            ASSERT_TRUE(testing_support::waitUntil([&] { return !flow.isBusy(); })) << c.name;
            QTest::qWait(20);
            EXPECT_TRUE(openChoices().isEmpty()) << c.name;
        } else {
            MatrixScanDialog* choice = waitForChoice();
            ASSERT_NE(choice, nullptr) << c.name;
            EXPECT_EQ(choice->entries().size(), c.entries) << c.name;
            if (c.entries == 2) {
                EXPECT_EQ(choice->entries()[1]->text(), QStringLiteral("未知扫描仪"));
            }
            choice->cancelButton()->click();
            ASSERT_TRUE(testing_support::waitUntil([&] { return openChoices().isEmpty(); }));
            QTest::qWait(10);
            EXPECT_FALSE(flow.isBusy()) << c.name;
            EXPECT_EQ(redraw.size(), c.variant == Variant::ocr ? 1 : 0) << c.name;
        }
        EXPECT_EQ(toasts.toasts, c.toasts) << c.name;
    }
}

TEST_F(DocumentScanFlowTest, ASecondStartOpensOneChoiceOnly) {
    for (const Variant variant : {Variant::ocr, Variant::textInput}) {
        DocumentScanFlow flow(variant, scanner);
        flow.start(&page);
        flow.start(&page);
        ASSERT_NE(waitForChoice(), nullptr);
        QTest::qWait(30);
        EXPECT_EQ(openChoices().size(), 1);
        openChoices().first()->pop(false);
        ASSERT_TRUE(testing_support::waitUntil([&] { return openChoices().isEmpty(); }));
    }
}

TEST_F(DocumentScanFlowTest, FailuresAndEmptyPagesEndTheScanWithTheirToast) {
    struct Case {
        const char* name;
        std::function<void(plat::SimulatedDocumentScanner::Behaviour&)> change;
        QString toast;
    };
    const Case cases[] = {
        {"null image", [](auto& b) { b.nullImage = true; },
         QStringLiteral("扫描失败：未获取到有效图像")},
        {"failing scan", [](auto& b) { b.scanError = QStringLiteral("卡纸"); },
         QStringLiteral("扫描失败: 卡纸")},
        {"never answers", [](auto& b) { b.silent = true; }, QStringLiteral("扫描失败: 超时")},
    };
    for (const Case& c : cases) {
        toasts.toasts.clear();
        behave([&](auto& b) {
            b = {};
            b.scanDelayMs = 1;
            b.pageSize = {50, 70};
            c.change(b);
        });
        DocumentScanFlow flow(Variant::textInput, scanner);
        flow.setScanTimeout(50);
        QSignalSpy scanned(&flow, &DocumentScanFlow::imageScanned);
        flow.start(&page);
        MatrixScanDialog* choice = waitForChoice();
        ASSERT_NE(choice, nullptr) << c.name;
        choice->entries().first()->click();
        ASSERT_TRUE(testing_support::waitUntil([&] { return !toasts.toasts.isEmpty(); })) << c.name;
        EXPECT_EQ(toasts.toasts, QStringList{c.toast}) << c.name;
        EXPECT_FALSE(flow.isBusy()) << c.name;
        EXPECT_EQ(flow.progressDialog(), nullptr) << c.name;
        EXPECT_FALSE(flow.hasImageSubscription()) << c.name;
        EXPECT_TRUE(scanned.isEmpty()) << c.name;
        EXPECT_TRUE(QDir(chat::ScannedFormStore::directory()).entryList(QDir::Files).isEmpty())
            << c.name;
    }

    toasts.toasts.clear();
    behave([](auto& b) { b.listError = QStringLiteral("无权限"); });
    DocumentScanFlow flow(Variant::ocr, scanner);
    flow.start(&page);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !flow.isBusy(); }));
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("获取扫描仪失败: 无权限")});
    EXPECT_FALSE(flow.hasListSubscription());
}

}  // namespace
