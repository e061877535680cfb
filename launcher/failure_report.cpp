#include "launcher.h"

#include "afx/app/winapp.h"
#include "common/os/system.h"
#include "common/product/product.h"
#include "common/strings/string_table.h"
#include "os/file/file_access.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

#include "resource_ids.h"
#include <cstring>
#include <memory>

namespace Kestrova::Launcher {

namespace {

QString fromUtf16(const char16_t* text) { return QString::fromStdU16String(text); }

} // namespace

void Launcher::FoldMessage(const QString& messageText, unsigned messageId, StartupReport& report)
{
    if (messageId == 0 && messageText.isEmpty())
        return;
    QString text;
    if (messageId != 0)
        text = LoadStringToWstr(messageId);
    if (!messageText.isEmpty()) {
        if (!text.isEmpty())
            text += u'\n';
        text += messageText;
    }
    if (!text.isEmpty())
        report.dump += text + u'\n';
}

QString Launcher::FormatCodes(const std::vector<FailureCode>& codes)
{
    QString text;
    for (const FailureCode code : codes) {
        const std::uint32_t error = std::uint32_t(code >> 32);
        if (error != 0) {
            text += LoadStringToWstr(IDS_FAILURE_ERROR_CODE) + QStringLiteral(" = (") + QString::number(error) +
                    QStringLiteral(")\n");
            const char* message = std::strerror(int(error));
            if (message && *message)
                text += QString::fromLocal8Bit(message) + u'\n';
        }
        const std::uint32_t place = std::uint32_t(code) & 0xFFFFFF;
        text += u'(' + QString::number(place % 100) + u'-' + QString::number(place / 100) + QStringLiteral(") ");
    }
    return text;
}

bool Launcher::BuildStartupReport(const StartupReport& report, QString& displayText, QString& clipboardText)
{
    displayText = LoadStringToWstr(IDS_START_FAILURE_CAPTION) + u'\n' + FormatCodes(report.codes) + u'\n';
    clipboardText = displayText;
    if (!report.dump.isEmpty())
        clipboardText +=
            QStringLiteral("\n--- ") + LoadStringToWstr(IDS_FAILURE_DUMP_DATA) + QStringLiteral(" ---\n") + report.dump;
    clipboardText += u'\n';
    QString sysInfo;
    OS::GetMySysInfo(sysInfo, true);
    clipboardText += sysInfo + u'\n';
    clipboardText += LoadStringToWstr(IDS_FAILURE_SEND_ABOVE) + LoadStringToWstr(IDS_FAILURE_SEND_TO);
    if (!AfxHasDisplay())
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(clipboardText);
    return clipboard->text() == clipboardText;
}

void Launcher::ShowRefusedStart(StartupReport report, const QString& messageText)
{
    StartupReport unused;
    if (!UserFolderPath(reportFolder_, unused))
        reportFolder_.clear();
    FoldMessage(messageText, 0, report);
    ShowStartupError(report);
}

void Launcher::ShowStartupError(const StartupReport& report)
{
    // A GUI object exists only for the box; without a display the report
    // goes to standard error.
    static int argc = 1;
    static char name[] = "celvane";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool offscreen =
        platform && (std::strcmp(platform, "offscreen") == 0 || std::strcmp(platform, "minimal") == 0);
    const bool display = !offscreen && ((std::getenv("DISPLAY") && *std::getenv("DISPLAY")) ||
                                        (std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY")));
    if (display && !QCoreApplication::instance()) {
        // A display that cannot be reached must not end the process before
        // the report is out: fall back to the offscreen platform, which then
        // sends the report to standard error.
        QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
        if (platforms.isEmpty())
            platforms = std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY") ? "wayland;xcb" : "xcb";
        if (!platforms.contains("offscreen"))
            platforms += ";offscreen";
        qputenv("QT_QPA_PLATFORM", platforms);
        app = std::make_unique<QApplication>(argc, argv);
    }

    QString displayText, clipboardText;
    const bool copied = BuildStartupReport(report, displayText, clipboardText);
    QString text = displayText + LoadStringToWstr(IDS_FAILURE_START_STOPPED) +
                   LoadStringToWstr(copied ? IDS_FAILURE_COPIED_SEND : IDS_FAILURE_SCREEN_SEND);

    // The clipboard of a Linux desktop loses its content when the process
    // ends, so the full report is also kept in the per-user folder, made
    // here when start-up failed before it was. Written as a new file in the
    // place of whatever is there, so a planted link is never written through.
    std::string folder = userFolder_;
    if (folder.empty() && !reportFolder_.empty()) {
        StartupReport unused;
        if (CreateFolderTree(reportFolder_, unused))
            folder = reportFolder_;
    }
    if (!folder.empty()) {
        const std::string reportPath = folder + "/StartupError.txt";
        try {
            OS::AtomicReplace file(reportPath, OS::AtomicReplace::Links::ReplaceLink, OS::Bound::usersOwnFile());
            const QByteArray bytes = clipboardText.toUtf8();
            file.write(bytes.constData(), std::size_t(bytes.size()));
            file.commit();
            text += to_CString1(IDS_FAILURE_REPORT_SAVED, QString::fromStdString(reportPath));
        } catch (const OS::FileError&) {
            // The report still reaches the screen or standard error.
        }
    }
    if (AfxHasDisplay()) {
        QMessageBox box(QMessageBox::Critical, fromUtf16(key_Celvane_Title), text);
        box.exec();
    } else {
        // The file at fault and the messages, which a box would leave to
        // the clipboard.
        if (!report.dump.isEmpty())
            text += u'\n' + report.dump;
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
}

} // namespace Kestrova::Launcher
