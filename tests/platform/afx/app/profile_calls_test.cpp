#include "afx/app/settings_store.h"
#include "afx/app/winapp.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TestApp : CWinApp {};

QString fileText(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(ProfileCalls, WithoutARegistryKeyEachWriteIsInTheIniFileWhenTheCallReturns)
{
    {
        TestApp app;
        QTemporaryDir dir;
        app.m_pszProfileName = dir.filePath(QStringLiteral("Celvane.ini"));
        ASSERT_NE(AfxGetProfileFile(), nullptr) << "common registers its INI file at load";
        EXPECT_TRUE(app.WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"),
                                           QStringLiteral("/home/u/a.png")));
        EXPECT_TRUE(fileText(app.m_pszProfileName).contains(QStringLiteral("File1=/home/u/a.png")));
        EXPECT_TRUE(app.WriteProfileInt(QStringLiteral("WindowPos"), QStringLiteral("windowActiveCommand"), 7));
        EXPECT_TRUE(fileText(app.m_pszProfileName).contains(QStringLiteral("windowActiveCommand=7")));
        EXPECT_TRUE(app.WriteProfileBinary(QStringLiteral("S"), QStringLiteral("b"), QByteArray("\x01\xff", 2)));
        EXPECT_EQ(app.GetProfileString(QStringLiteral("recent file list"), QStringLiteral("file1")),
                  QStringLiteral("/home/u/a.png"));
        EXPECT_EQ(app.GetProfileInt(QStringLiteral("WindowPos"), QStringLiteral("windowActiveCommand"), 0), 7);
        EXPECT_EQ(app.GetProfileInt(QStringLiteral("WindowPos"), QStringLiteral("missing"), 3), 3);
        QByteArray data;
        EXPECT_TRUE(app.GetProfileBinary(QStringLiteral("S"), QStringLiteral("b"), data));
        EXPECT_EQ(data, QByteArray("\x01\xff", 2));
    }
}

TEST(ProfileCalls, WithARegistryKeyThroughTheSettingsStore)
{
    CSettingsStore::resetMemoryStore();
    TestApp app;
    app.SetRegistryKey(QStringLiteral("Kestrova"));
    EXPECT_TRUE(app.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("n"), 12));
    EXPECT_TRUE(app.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("s"), QStringLiteral("v")));
    EXPECT_EQ(app.GetProfileInt(QStringLiteral("settings"), QStringLiteral("N"), 0), 12);
    EXPECT_EQ(app.GetProfileString(QStringLiteral("Settings"), QStringLiteral("s")), QStringLiteral("v"));

    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, true);
    ASSERT_TRUE(store.Open(QStringLiteral("Software\\Kestrova\\") + app.m_pszProfileName + QStringLiteral("\\Settings")));
    int n = 0;
    EXPECT_TRUE(store.Read(QStringLiteral("n"), n));
    EXPECT_EQ(n, 12);
    QString wrongType;
    EXPECT_FALSE(store.Read(QStringLiteral("n"), wrongType));
    EXPECT_TRUE(store.DeleteValue(QStringLiteral("n")));
    EXPECT_FALSE(store.Read(QStringLiteral("n"), n));
    EXPECT_TRUE(store.DeleteKey(QStringLiteral("Software/Kestrova")));
    EXPECT_FALSE(store.Open(QStringLiteral("Software/Kestrova/") + app.m_pszProfileName + QStringLiteral("/Settings")));
    EXPECT_FALSE(CSettingsStoreSP::SetRuntimeClass(RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(CSettingsStoreSP::SetRuntimeClass(RUNTIME_CLASS(CSettingsStore)));
    EXPECT_TRUE(CSettingsStoreSP::SetRuntimeClass(nullptr));
}
