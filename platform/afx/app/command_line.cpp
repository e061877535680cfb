/*
 * Sorts arguments into switches and files and records the outcome in the info's public fields.
 * parseArguments asks isSwitch about each argument, then passes the text to the virtual
 * ParseParam, which leads to parseSwitch or parseFile, so an override sees each argument first.
 * The order of arguments counts: after "pt" has set printToArgs_, and once a file name is known,
 * further plain arguments go to the printer fields.
 */
#include "afx/app/command_line.h"

namespace {

// ASCII-only case folding, the rule of switch names.
bool startsWithAscii(const QString& text, const QString& prefix)
{
    // The loop below indexes text by prefix positions, so a shorter text must leave first.
    if (text.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        char16_t a = text[i].unicode(), b = prefix[i].unicode();
        if (a >= u'A' && a <= u'Z')
            a = char16_t(a + 32);
        if (b >= u'A' && b <= u'Z')
            b = char16_t(b + 32);
        if (a != b)
            return false;
    }
    return true;
}

bool equalsAscii(const QString& a, const QString& b) { return a.size() == b.size() && startsWithAscii(a, b); }

const QString ownSwitches[] = {
    QStringLiteral("p"),          QStringLiteral("pt"),         QStringLiteral("dde"),
    QStringLiteral("Automation"), QStringLiteral("Embedding"),  QStringLiteral("Register"),
    QStringLiteral("Regserver"),  QStringLiteral("Unregister"), QStringLiteral("Unregserver"),
};

} // namespace

bool CCommandLineInfo::isSwitch(const QString& argument, QString& text) const
{
    // A lone "-" or "/" has no switch text and counts as a file.
    if (argument.size() < 2)
        return false;
    // Set even when the answer is false, so parseArguments goes back to the whole argument for a
    // file: "/home/a" leaves "home/a" here.
    text = argument.mid(1);
    if (argument.startsWith(u'-'))
        return true;
    if (!argument.startsWith(u'/'))
        return false;
    // The whole name must match, which keeps paths apart: "/PT" is a switch, "/ptx" is not.
    for (const QString& name : ownSwitches)
        if (equalsAscii(text, name))
            return true;
    for (const QString& prefix : switchPrefixes())
        if (startsWithAscii(text, prefix))
            return true;
    return false;
}

void CCommandLineInfo::parseArguments(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString text;
        const bool flag = isSwitch(arguments[i], text);
        ParseParam(flag ? text : arguments[i], flag, i + 1 == arguments.size());
    }
}

void CCommandLineInfo::ParseParam(const QString& param, bool isSwitchParam, bool)
{
    if (isSwitchParam)
        parseSwitch(param);
    else
        parseFile(param);
}

// An unknown switch changes nothing. Among several commands the last one wins, while Embedding and
// Automation only set flags and leave m_nShellCommand alone.
void CCommandLineInfo::parseSwitch(const QString& text)
{
    if (equalsAscii(text, QStringLiteral("pt"))) {
        m_nShellCommand = FilePrintTo;
        printToArgs_ = 1;
    } else if (equalsAscii(text, QStringLiteral("p"))) {
        m_nShellCommand = FilePrint;
    } else if (equalsAscii(text, QStringLiteral("dde"))) {
        m_nShellCommand = FileDDE;
    } else if (equalsAscii(text, QStringLiteral("Register")) || equalsAscii(text, QStringLiteral("Regserver"))) {
        m_nShellCommand = AppRegister;
    } else if (equalsAscii(text, QStringLiteral("Unregister")) || equalsAscii(text, QStringLiteral("Unregserver"))) {
        m_nShellCommand = AppUnregister;
    } else if (equalsAscii(text, QStringLiteral("Embedding"))) {
        m_bRunEmbedded = true;
        m_bShowSplash = false;
    } else if (equalsAscii(text, QStringLiteral("Automation"))) {
        m_bRunAutomated = true;
        m_bShowSplash = false;
    } else if (startsWithAscii(text, QStringLiteral("RestartByRestartManager:"))) {
        // sizeof counts the terminating null, hence the 1 taken off.
        m_strRestartIdentifier = text.mid(qsizetype(sizeof("RestartByRestartManager:") - 1));
        m_nShellCommand = RestartByRestartManager;
    }
}

void CCommandLineInfo::parseFile(const QString& text)
{
    if (printToArgs_ > 0 && printToArgs_ <= 4 && !m_strFileName.isEmpty()) {
        // /pt file printer driver port
        QString* fields[] = {&m_strPrinterName, &m_strDriverName, &m_strPortName};
        *fields[printToArgs_ - 1] = text;
        ++printToArgs_;
        return;
    }
    if (m_strFileName.isEmpty()) {
        m_strFileName = text;
        // Only the default command becomes FileOpen: "/p a.txt" keeps FilePrint.
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    }
    m_bShowSplash = false;
}
