#include "common/property/settings_store_ini.h"

#include "common/file/file.h"
#include "os/file/file_access.h"

#include <QDateTime>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kestrova::Property {

namespace {

std::atomic<detail::BeforeCommitHook> beforeCommitHook{nullptr};

} // namespace

void detail::setBeforeCommitHook(BeforeCommitHook hook) { beforeCommitHook.store(hook); }

namespace {

// The settings file read as named without within, else relative to the
// folder held.
IniDocument readSettings(const std::filesystem::path& path, bool& existed, const File::Bound* within)
{
    existed = false;
    QByteArray bytes;
    try {
        const OS::ReadFile file = within ? OS::ReadFile(path.string(), *within) : OS::ReadFile(path.string());
        existed = true;
        if (file.size() > maxSettingsFileBytes)
            throw FormatError(path.string() + ": the file is larger than " +
                              std::to_string(maxSettingsFileBytes / (1024 * 1024)) + " MiB");
        // Read straight into the text's buffer: the file is held once.
        bytes = QByteArray(qsizetype(file.size()), Qt::Uninitialized);
        bytes.truncate(qsizetype(file.readAt(0, bytes.data(), std::size_t(bytes.size()))));
        char probe;
        if (std::size_t(bytes.size()) == file.size() && file.readAt(file.size(), &probe, 1) != 0) {
            // It grew while being read.
            const std::string read = file.readAll(maxSettingsFileBytes);
            bytes = QByteArray(read.data(), qsizetype(read.size()));
        }
    } catch (const OS::FileError& e) {
        if (e.error() == ENOENT && !existed)
            return IniDocument{};
        // The held folder's name leads elsewhere now: refused as every
        // change there is, and said so.
        if (e.error() == ESTALE)
            throw;
        if (e.error() == EFBIG)
            throw FormatError(path.string() + ": the file is larger than " +
                              std::to_string(maxSettingsFileBytes / (1024 * 1024)) + " MiB");
        throw ReadError(e.what());
    }
    try {
        // The bytes go before the text is parsed: the file is held once as
        // bytes, then once as text.
        const QString text = decodeSettingsText(bytes);
        bytes = QByteArray();
        return IniDocument::parse(text);
    } catch (const FormatError& e) {
        throw FormatError(path.string() + ": " + e.what());
    }
}

} // namespace

IniDocument readSettingsFile(const std::filesystem::path& path, bool& existed)
{
    return readSettings(path, existed, nullptr);
}

IniDocument readSettingsFile(const std::filesystem::path& path, bool& existed, const File::Bound& within)
{
    return readSettings(path, existed, &within);
}

fos::wpath_class setAsideSettingsFile(const fos::wpath_class& file, const File::Bound& within)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    for (int n = 0; n < 100; ++n) {
        std::filesystem::path target = file.path();
        target +=
            (QStringLiteral(".damaged-") + stamp + (n ? QStringLiteral("-%1").arg(n) : QString())).toStdU16String();
        // A name taken meanwhile is refused (EEXIST), never replaced.
        if (File::moveFile(file, fos::wpath_class(target), within))
            return fos::wpath_class(target);
        if (errno != EEXIST)
            return fos::wpath_class();
    }
    return fos::wpath_class();
}

void writeSettingsFile(const std::filesystem::path& path, const IniDocument& doc, const File::Bound& within)
{
    QByteArray bytes;
    try {
        bytes = doc.toBytes();
    } catch (const FormatError& e) {
        // Refused before anything is written: the old file stays readable.
        throw File::WriteError(path.string() + ": " + e.what());
    }
    File::AtomicFile file(path, within);
    file.write(bytes.constData(), std::size_t(bytes.size()));
    if (const auto hook = beforeCommitHook.load())
        hook(file.temporaryPath());
    file.commit();
}

SettingsStoreINI::SettingsStoreINI(const fos::wpath_class& path, Mode mode, const QString&)
    : path_(path), mode_(mode), uncaughtAtOpen_(std::uncaught_exceptions())
{
    if (mode != Read)
        throw std::invalid_argument("a settings store that writes needs the folder it writes within");
    doc_ = readSettingsFile(path.path(), existed_);
    written_ = true;
}

SettingsStoreINI::SettingsStoreINI(const fos::wpath_class& path, Mode mode, const QString& sectionName,
                                   const File::Bound& within)
    : path_(path), within_(within), mode_(mode), uncaughtAtOpen_(std::uncaught_exceptions())
{
    if (mode != Read && mode != Write)
        throw std::invalid_argument("settings store mode must be 1 (read) or 3 (write), not " +
                                    std::to_string(int(mode)));
    if (mode == Read) {
        doc_ = readSettingsFile(path.path(), existed_, within);
        written_ = true;
        return;
    }
    if (!within.isUsersOwnFile()) {
        // Refused before anything is read when the file lies out of the
        // folder or through a linked one; a link in the file's place is not
        // the folder's file: what it names is neither read nor written.
        try {
            ::close(OS::openFolderWithin(path_.native(), within));
        } catch (const OS::FileError& e) {
            throw File::WriteError(e);
        }
        struct stat st {};
        if (::lstat(path_.path().c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            if (!sectionName.isEmpty())
                doc_.ensureSection(sectionName);
            return;
        }
    }
    try {
        doc_ = readSettingsFile(path.path(), existed_, within);
    } catch (const ReadError& e) {
        // A file that cannot be read cannot be replaced either (a folder,
        // FIFO or device in its place, no permission): a write failure.
        throw File::WriteError(e.what());
    } catch (const FormatError& e) {
        // Unreadable as settings: kept under another name, and what is
        // written now takes its place.
        setAsidePath_ = setAsideSettingsFile(path, within);
        if (setAsidePath_.empty())
            throw File::WriteError(std::string(e.what()) + "; it cannot be moved aside, so it is not replaced");
        doc_.clear();
        existed_ = true;
        replacedUnreadable_ = true;
    }
    if (!sectionName.isEmpty())
        doc_.ensureSection(sectionName);
}

SettingsStoreINI::~SettingsStoreINI() noexcept(false)
{
    if (written_ || !within_)
        return;
    written_ = true;
    if (std::uncaught_exceptions() > uncaughtAtOpen_) {
        try {
            writeSettingsFile(path_.path(), doc_, *within_);
        } catch (...) {
        }
        return;
    }
    writeSettingsFile(path_.path(), doc_, *within_);
}

void SettingsStoreINI::flush()
{
    if (mode_ != Write)
        return;
    writeNow();
}

void SettingsStoreINI::close()
{
    if (written_ && !writeFailed_)
        return;
    writeNow();
}

void SettingsStoreINI::writeNow()
{
    // Marked before writing: a failure is reported once, to this caller,
    // and the destructor does not try the same write again.
    written_ = true;
    if (!within_)
        return;
    writeFailed_ = true;
    writeSettingsFile(path_.path(), doc_, *within_);
    writeFailed_ = false;
}

bool SettingsStoreINI::createSection(const QString& section)
{
    if (mode_ != Write)
        return false;
    doc_.ensureSection(section);
    written_ = false;
    return true;
}

bool SettingsStoreINI::DeleteKey(const QString& section, bool)
{
    if (mode_ != Write || !doc_.removeSection(section))
        return false;
    written_ = false;
    return true;
}

bool SettingsStoreINI::DeleteValue(const QString& section, const QString& key)
{
    if (mode_ != Write || !doc_.removeValue(section, key))
        return false;
    written_ = false;
    return true;
}

void SettingsStoreINI::setValue(const QString& section, const QString& key, const QString& text)
{
    if (mode_ != Write)
        throw std::logic_error("settings store opened for reading: " + path_.native());
    doc_.setValue(section, key, text);
    written_ = false;
}

} // namespace Kestrova::Property
