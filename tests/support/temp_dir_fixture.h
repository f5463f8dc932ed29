#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// A fresh folder per test, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    QString path(const QString& relative = {}) const {
        return relative.isEmpty() ? _dir.path() : _dir.filePath(relative);
    }

private:
    QTemporaryDir _dir;
};

}  // namespace testing_support
