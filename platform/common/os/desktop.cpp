/*
 * Hands addresses, files and folders to the desktop. Web addresses, files to play and folders all
 * go through openURL, so an installed hook sees each of them; showing a selected file goes over
 * D-Bus instead and bypasses the hook. openFiler tries the bus first and falls back to openURL
 * with a folder. The hook and the bus address are process-wide and unlocked.
 */
#include "common/os/desktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace Kestrova::OS {

namespace {

OS::OpenUrlHook& openUrlHook()
{
    static OS::OpenUrlHook hook;
    return hook;
}

QString& fileManagerBusAddress()
{
    static QString address;
    return address;
}

QDBusConnection fileManagerBus()
{
    const QString& address = fileManagerBusAddress();
    if (address.isEmpty())
        return QDBusConnection::sessionBus();
    // One named connection per address; a new address is a new name.
    const QString name = QStringLiteral("celvane-file-manager-") + address;
    // Attaches to the connection already registered under this name, if there is one; otherwise
    // the object is unconnected and connectToBus opens it.
    QDBusConnection bus(name);
    return bus.isConnected() ? bus : QDBusConnection::connectToBus(address, name);
}

} // namespace

bool openURL(const QUrl& url)
{
    if (!url.isValid())
        return false;
    if (const OpenUrlHook& hook = openUrlHook())
        return hook(url);
    return QDesktopServices::openUrl(url);
}

bool openURL(const QString& url) { return openURL(QUrl(url)); }

bool play(const QString& filePath)
{
    if (filePath.isEmpty())
        return false;
    return openURL(QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()));
}

// Blocks the caller for up to 5000 ms while waiting for the reply, and an error reply counts as
// false.
bool showItemInFileManager(const QString& filePath)
{
    QDBusConnection bus = fileManagerBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded)} << QString();
    // A missing service answers at once with an error; a live one within
    // the timeout.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool openFiler(const QString& filePath)
{
    if (!filePath.isEmpty() && QFileInfo(filePath).isFile() &&
        showItemInFileManager(QFileInfo(filePath).absoluteFilePath()))
        return true;
    QString folder;
    if (!filePath.isEmpty()) {
        const QFileInfo info(filePath);
        // For a missing /a/b.txt this gives /a; when /a is missing too, the text is cleared and
        // the home folder is opened.
        folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
        if (!QFileInfo(folder).isDir())
            folder.clear();
    }
    if (folder.isEmpty())
        folder = QDir::homePath();
    return openURL(QUrl::fromLocalFile(folder));
}

// Returns the previous hook, so a caller can put it back afterwards.
OpenUrlHook setOpenUrlHook(OpenUrlHook hook) { return std::exchange(openUrlHook(), std::move(hook)); }

void setFileManagerBusAddress(const QString& address) { fileManagerBusAddress() = address; }

} // namespace Kestrova::OS
