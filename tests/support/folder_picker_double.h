#pragma once

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

#include "framework/platform/file_picker.h"

namespace testing_support {

// A file picker that only answers folder questions: `answer` (a folder, or none for a cancel)
// 20 ms after it is asked, counting the questions and keeping the last title. Asking it for a
// file fails the test.
class FolderPickerDouble : public framework::FilePicker {
public:
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString title, QString) override {
        ++asked;
        lastTitle = title;
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        // A copy: g++ 12 moves a member named by co_return, which emptied the answer for the
        // next question.
        std::optional<QString> copy = answer;
        co_return copy;
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString) override {
        ADD_FAILURE() << "a file was asked for";
        co_return std::nullopt;
    }
    QCoro::Task<QStringList> pickOpenFiles(QWidget*, QString, QString) override {
        ADD_FAILURE() << "files were asked for";
        co_return QStringList();
    }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString, QString, QString) override {
        ADD_FAILURE() << "a save path was asked for";
        co_return std::nullopt;
    }

    int asked = 0;
    QString lastTitle;
    std::optional<QString> answer;
};

}  // namespace testing_support
