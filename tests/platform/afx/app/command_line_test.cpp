/*
 * Feeds argument lists to CCommandLineInfo and checks how each argument is sorted into switch or
 * file, and which shell command comes out. A derived recorder adds prefixes of its own and notes
 * each argument on its way to the base parser, so the table test sees the sorting itself. The
 * second test reads the base's result fields after a whole parse. Every case starts from a fresh
 * info, because results stay in the object.
 */
#include "afx/app/command_line.h"

#include <gtest/gtest.h>

namespace {

// A derived info with the application's own prefixes.
struct AppCommandLine : CCommandLineInfo {
    QStringList switchPrefixes() const override
    {
        // Appended to the base's list, so the base's own prefixes keep working. Each added prefix
        // ends in its colon, which is why "/Profile" without one counts as a file in the table
        // below.
        return CCommandLineInfo::switchPrefixes() +
               QStringList{QStringLiteral("Profile:"), QStringLiteral("ProfPath:"), QStringLiteral("RunData:")};
    }
    QStringList seen;
    void ParseParam(const QString& param, bool isSwitch, bool isLast) override
    {
        // The lead character is already gone from a switch here: "-x" arrives as "x", while a file
        // arrives whole.
        seen << (isSwitch ? QStringLiteral("switch ") : QStringLiteral("file ")) + param;
        CCommandLineInfo::ParseParam(param, isSwitch, isLast);
    }
};

} // namespace

TEST(CommandLine, SwitchRuleTable)
{
    // A slash alone doesn't make a switch, since absolute paths start with one too: "/pt" is a
    // switch, "/print" a file. Prefixes match in either case, but the text is passed on as typed.
    const struct {
        const char* argument;
        const char* seen;
    } cases[] = {
        {"/home/u/a.png", "file /home/u/a.png"},
        {"/p", "switch p"},
        {"/P", "switch P"},
        {"/pt", "switch pt"},
        {"/print", "file /print"},
        {"-x", "switch x"},
        {"-Profile:3", "switch Profile:3"},
        {"/profile:3", "switch profile:3"},
        {"/ProfPath:/home/u/p.ini", "switch ProfPath:/home/u/p.ini"},
        {"/RestartByRestartManager:id", "switch RestartByRestartManager:id"},
        {"/Embedding", "switch Embedding"},
        {"/regserver", "switch regserver"},
        {"/Profile", "file /Profile"},
        {"/usr/share/x.tif", "file /usr/share/x.tif"},
        {"relative.png", "file relative.png"},
        {"/", "file /"},
        {"-", "file -"},
    };
    for (const auto& c : cases) {
        AppCommandLine info;
        info.parseArguments({QString::fromUtf8(c.argument)});
        // Stops the test on a wrong count, as seen[0] below needs an element.
        ASSERT_EQ(info.seen.size(), 1) << c.argument;
        EXPECT_EQ(info.seen[0], QString::fromUtf8(c.seen)) << c.argument;
    }
    CCommandLineInfo plain;
    QString text;
    EXPECT_FALSE(plain.isSwitch(QStringLiteral("/Profile:3"), text)) << "the base names no such prefix";
}

TEST(CommandLine, ShellCommandsAndTheRestartIdentifier)
{
    CCommandLineInfo open;
    open.parseArguments({QStringLiteral("/home/u/a.png")});
    EXPECT_EQ(open.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(open.m_strFileName, QStringLiteral("/home/u/a.png"));

    CCommandLineInfo restart;
    // A file name after a switch doesn't turn the command into FileOpen: the restart command
    // stands here, and FilePrint after "/p" below.
    restart.parseArguments({QStringLiteral("/RestartByRestartManager:ABC"), QStringLiteral("/home/u/b.png")});
    EXPECT_EQ(restart.m_nShellCommand, CCommandLineInfo::RestartByRestartManager);
    EXPECT_EQ(restart.m_strRestartIdentifier, QStringLiteral("ABC"));

    CCommandLineInfo print;
    print.parseArguments({QStringLiteral("/p"), QStringLiteral("/home/u/c.png")});
    EXPECT_EQ(print.m_nShellCommand, CCommandLineInfo::FilePrint);
    EXPECT_EQ(print.m_strFileName, QStringLiteral("/home/u/c.png"));

    CCommandLineInfo none;
    none.parseArguments({});
    EXPECT_EQ(none.m_nShellCommand, CCommandLineInfo::FileNew);
}
