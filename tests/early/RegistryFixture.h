#pragma once
// Both registry roots in a temporary folder, the registry view reset and the
// component message boxes collected instead of shown.
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "early/lib/Lumo.WinRegister.h"
#include "platform/Registry.h"
#include "tests/support/ScopedEnvironment.h"

namespace earlytest {

class RegistryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        plat::TRegistry::SetStoreLocation(plat::HKEY_CURRENT_USER, dir.filePath(QStringLiteral("user.db")));
        plat::TRegistry::SetStoreLocation(plat::HKEY_LOCAL_MACHINE, dir.filePath(QStringLiteral("machine.db")));
        early::WinReg::SetRegMode(0);
    }
    void TearDown() override
    {
        early::WinReg::SetRegMode(0);
        plat::TRegistry::SetStoreLocation(plat::HKEY_CURRENT_USER, QString());
        plat::TRegistry::SetStoreLocation(plat::HKEY_LOCAL_MACHINE, QString());
    }

    QTemporaryDir dir;
    QStringList messages;
    const testsvc::TScopedEnvironment messageBoxes{[this](plat::TEnvironment &process) {
        process.ShowMessage = [this](const QString &text) { messages << text; };
    }};
};

} // namespace earlytest
