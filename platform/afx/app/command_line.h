// CCommandLineInfo: what the command line asks of the program; stands on
// no Qt class (it reads QCoreApplication::arguments through
// CWinApp::ParseCommandLine). It owns the switch rule of Linux command
// lines, where paths start with "/":
// - an argument starting with "-" is a switch;
// - one starting with "/" is a switch only when the rest is one of the
//   framework's own switches ("p", "pt", "dde", "Automation", "Embedding",
//   "Register", "Regserver", "Unregister", "Unregserver") or begins with a
//   prefix the info names (switchPrefixes: "RestartByRestartManager:", and
//   a derived class's own), ASCII case ignored;
// - anything else is a file.
// ParseParam gets switches without their character.
#pragma once

#include <QString>
#include <QStringList>

class CCommandLineInfo {
public:
    enum {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        RestartByRestartManager,
        FileNothing = -1
    };

    virtual ~CCommandLineInfo() = default;

    // One argument: its text (a switch without its character), whether it
    // is a switch, whether it is the last argument.
    virtual void ParseParam(const QString& param, bool isSwitch, bool isLast);
    // Prefixes after "/" that make an argument a switch.
    virtual QStringList switchPrefixes() const { return {QStringLiteral("RestartByRestartManager:")}; }

    // The switch rule: true with the text after the switch character.
    bool isSwitch(const QString& argument, QString& text) const;
    // Feeds each argument to ParseParam.
    void parseArguments(const QStringList& arguments);

    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    bool m_bRegisterPerUser = false;
    int m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
    QString m_strRestartIdentifier;

private:
    void parseSwitch(const QString& text);
    void parseFile(const QString& text);
    int printToArgs_ = 0;
};
