/*
 * Parses the resource files compiled into the program into one registry, and answers menus,
 * accelerators, images, cursors and strings from it by number. The registry is built on first use
 * and stays constant, so its readers take no lock. A separate state under its own mutex holds the
 * list of checked files; until AfxSetCheckedFiles fills it, no bundle can be verified or
 * registered. Bundles are read whole, compared with that list and handed to Qt from the same
 * memory, which stays alive until the application object ends.
 */
#include "afx/res/resources.h"

#include "afx/file/file.h"
#include "afx/wnd/input_keys.h"
#include "afx/wnd/wnd.h"
#include "os/file/shipped_file.h"
#include "os/text/file_name.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QResource>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <unistd.h>

namespace {

const QString resourceRoot = QStringLiteral(":/celvane/");

struct Registry {
    Resources::ResourceSet set;
    QHash<unsigned, QString> strings;
};

const Registry& registry()
{
    static const Registry loaded = [] {
        Registry r;
        const QDir ui(resourceRoot + QStringLiteral("ui"));
        // Sorting by name fixes the order in which the files are parsed into the one set, so the
        // result does not depend on how the directory is listed.
        for (const QString& name : ui.entryList({QStringLiteral("*.res")}, QDir::Files, QDir::Name)) {
            QFile file(ui.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // The build checked these files; a failure here means a damaged
            // program and leaves the rest of the registry usable.
            try {
                Resources::parse(file.readAll(), name, r.set);
            } catch (const Resources::ResourceError& e) {
                std::fprintf(stderr, "%s\n", e.what());
            }
        }
        // strings/ja.txt serves as the table when no .res file names one, so the loop below has at
        // least one name to try.
        if (r.set.stringFiles.isEmpty())
            r.set.stringFiles << QStringLiteral("strings/ja.txt");
        // Insertion replaces an existing key: when two tables define the same id, the one listed
        // later wins. A table that cannot be opened is skipped.
        for (const QString& name : r.set.stringFiles) {
            QFile file(resourceRoot + name);
            if (file.open(QIODevice::ReadOnly)) {
                const auto table = Resources::parseStringTable(file.readAll());
                for (auto it = table.begin(); it != table.end(); ++it)
                    r.strings.insert(it.key(), it.value());
            }
        }
        return r;
    }();
    return loaded;
}

void fillMenu(CMenu& menu, const std::vector<Resources::MenuItem>& items)
{
    for (const Resources::MenuItem& item : items) {
        switch (item.kind) {
        case Resources::MenuItem::Kind::Item: menu.AppendMenu(MF_STRING, item.id, item.text); break;
        case Resources::MenuItem::Kind::Separator: menu.AppendMenu(MF_SEPARATOR); break;
        case Resources::MenuItem::Kind::Popup: {
            auto sub = std::make_unique<CMenu>();
            fillMenu(*sub, item.children);
            menu.AppendPopup(item.text, std::move(sub));
            break;
        }
        }
    }
}

struct Checked {
    std::mutex lock;
    QString folder;
    std::vector<CheckedFile> files;
    std::time_t signTime = 0;
    CheckedFileDigest digest = nullptr; // null: Qt's SHA-256
    // The contents of files checked with their bytes kept, by name, until
    // they are registered or let go.
    std::map<QString, std::unique_ptr<QByteArray>> kept;
    // The bundles registered, with their bytes, until the application ends.
    struct Registered {
        // Qt keeps a pointer to these bytes and does not copy them, so they must neither move nor
        // be freed while registered. The same pointer and mapRoot are needed again to unregister.
        std::unique_ptr<QByteArray> data;
        QString mapRoot;
    };
    std::vector<Registered> registered;
};

Checked& checked()
{
    static Checked state;
    return state;
}

// The bundles go with the application object, while Qt's resource list is
// still there: registered for the process, they would outlive it.
void unregisterBundles()
{
    Checked& state = checked();
    std::lock_guard guard(state.lock);
    // Unregistering comes before clear(), which frees the bytes Qt still points at.
    for (const Checked::Registered& bundle : state.registered)
        QResource::unregisterResource(reinterpret_cast<const uchar*>(bundle.data->constData()), bundle.mapRoot);
    state.registered.clear();
}

} // namespace

const Resources::ResourceSet& AfxResources() { return registry().set; }

std::unique_ptr<CMenu> AfxLoadMenu(unsigned id)
{
    const auto& menus = registry().set.menus;
    const auto it = menus.find(id);
    if (it == menus.end())
        return nullptr;
    auto menu = std::make_unique<CMenu>();
    fillMenu(*menu, it->second);
    return menu;
}

const std::vector<Resources::Accelerator>* AfxLoadAccelerators(unsigned id)
{
    const auto& tables = registry().set.accelerators;
    const auto it = tables.find(id);
    return it == tables.end() ? nullptr : &it->second;
}

QImage AfxLoadBitmap(unsigned id)
{
    const auto& bitmaps = registry().set.bitmaps;
    const auto it = bitmaps.find(id);
    return it == bitmaps.end() ? QImage() : QImage(resourceRoot + it->second, "PNG");
}

QCursor AfxLoadCursor(unsigned id)
{
    const auto& cursors = registry().set.cursors;
    const auto it = cursors.find(id);
    if (it == cursors.end())
        return QCursor(Qt::ArrowCursor);
    const QPixmap image(resourceRoot + it->second.file, "PNG");
    return image.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(image, it->second.hotSpot.x(), it->second.hotSpot.y());
}

QString AfxLoadString(unsigned id) { return registry().strings.value(id); }

// Compares the key and the modifiers held now with the first key combination of each entry, and
// stops at the first match. The modifiers must agree exactly: with Ctrl and Shift down, an entry
// for Ctrl+S does not match.
bool AfxTranslateAccelerator(CWnd* target, const std::vector<Resources::Accelerator>& table, const MSG* msg)
{
    if (!target || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return false;
    Qt::KeyboardModifiers modifiers;
    if (GetKeyState(VK_SHIFT) < 0)
        modifiers |= Qt::ShiftModifier;
    if (GetKeyState(VK_CONTROL) < 0)
        modifiers |= Qt::ControlModifier;
    if (GetKeyState(VK_MENU) < 0)
        modifiers |= Qt::AltModifier;
    for (const Resources::Accelerator& a : table) {
        // "Num+" in a table names a numeric-pad key, not a modifier.
        const QKeyCombination keys = a.keys[0];
        // The keypad flag is left out of the modifier comparison and goes to virtualKey instead:
        // an entry with Control and the keypad flag compares as Control alone.
        const bool keypad = keys.keyboardModifiers() & Qt::KeypadModifier;
        if ((keys.keyboardModifiers() & ~Qt::KeypadModifier) == modifiers &&
            InputKeys::virtualKey(keys.key(), keypad) == UINT(msg->wParam)) {
            // Posted: the key reaches us inside a widget's event, and the
            // command may destroy that widget's window.
            target->PostMessage(WM_COMMAND, a.command, 0);
            return true;
        }
    }
    return false;
}

// Replaces folder, files and time under one lock, so no check sees the folder of one manifest with
// the files of another.
void AfxSetCheckedFiles(const QString& programFolder, std::vector<CheckedFile> files, std::time_t signTime)
{
    std::lock_guard guard(checked().lock);
    checked().folder = programFolder;
    checked().files = std::move(files);
    checked().signTime = signTime;
    // Bytes kept so far passed against the former list and must not be registered under the new
    // one. Bundles already registered stay.
    checked().kept.clear();
}

void AfxSetCheckedFileDigest(CheckedFileDigest digest)
{
    std::lock_guard guard(checked().lock);
    checked().digest = digest;
}

bool AfxHasCheckedFiles()
{
    std::lock_guard guard(checked().lock);
    return !checked().folder.isEmpty();
}

QString AfxCheckedProgramFolder()
{
    std::lock_guard guard(checked().lock);
    return checked().folder;
}

std::time_t AfxCheckedSignTime()
{
    std::lock_guard guard(checked().lock);
    return checked().signTime;
}

namespace {

// The listed file's contents when its size and digest match; null
// otherwise. The caller holds the lock.
std::unique_ptr<QByteArray> readCheckedFile(const Checked& state, const QString& name)
{
    // The pointer refers into state.files and holds only while the lock does. With no break in the
    // loop, the last entry of a repeated name counts.
    const CheckedFile* listed = nullptr;
    for (const CheckedFile& file : state.files)
        if (file.name == name)
            listed = &file;
    if (!listed || state.folder.isEmpty() || name.contains(QLatin1String("..")))
        return nullptr;
    // CFile refuses anything but a regular file without blocking; at most one
    // byte more than listed is read, so a larger file is refused unread.
    CFile file;
    if (listed->size < 0 || listed->size > 0x7FFFFFF0 ||
        !file.Open(QDir(state.folder).filePath(name), CFile::modeRead | CFile::shareDenyWrite))
        return nullptr;
    // With a listed size of 100 the buffer takes 101 bytes: a file of 150 yields 101 and one of 80
    // yields 80, and both differ from 100 and are refused before any hashing.
    auto data = std::make_unique<QByteArray>(qsizetype(listed->size + 1), Qt::Uninitialized);
    try {
        data->resize(file.Read(data->data(), unsigned(data->size())));
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
    if (data->size() != listed->size)
        return nullptr;
    QByteArray digest;
    if (state.digest) {
        digest.resize(32);
        state.digest(reinterpret_cast<const unsigned char*>(data->constData()), std::size_t(data->size()),
                     reinterpret_cast<unsigned char*>(digest.data()));
    } else {
        digest = QCryptographicHash::hash(*data, QCryptographicHash::Sha256);
    }
    if (digest != listed->sha256)
        return nullptr;
    return data;
}

} // namespace

bool AfxVerifyCheckedFile(const QString& name, bool keep)
{
    Checked& state = checked();
    std::lock_guard guard(state.lock);
    std::unique_ptr<QByteArray> data = readCheckedFile(state, name);
    if (!data)
        return false;
    if (keep)
        state.kept[name] = std::move(data);
    return true;
}

void AfxReleaseKeptCheckedFiles()
{
    std::lock_guard guard(checked().lock);
    checked().kept.clear();
}

bool AfxRegisterResourceBundle(const QString& name, const QString& mapRoot)
{
    Checked& state = checked();
    std::lock_guard guard(state.lock);
    // The bytes a check kept are the ones it passed: registered as they
    // were checked, without reading or hashing the file again.
    std::unique_ptr<QByteArray> data;
    // Each kept copy serves one registration: it leaves the map here, and a second call for the
    // same name reads and checks the file again.
    if (const auto kept = state.kept.find(name); kept != state.kept.end()) {
        data = std::move(kept->second);
        state.kept.erase(kept);
    } else {
        data = readCheckedFile(state, name);
    }
    if (!data)
        return false;
    if (!QResource::registerResource(reinterpret_cast<const uchar*>(data->constData()), mapRoot))
        return false;
    if (state.registered.empty())
        qAddPostRoutine(unregisterBundles);
    // Moving the pointer leaves the bytes where Qt registered them, even when the vector grows.
    state.registered.push_back({std::move(data), mapRoot});
    return true;
}

// Copies what it needs from the shared state under the lock, then opens, digests and loads without
// it, so a slow load does not hold up other callers. why is written only on failure.
void* AfxLoadCheckedLibrary(const QString& name, QString& why)
{
    Kestrova::OS::ShippedFile expected;
    const CheckedFile* listed = nullptr;
    QString path;
    CheckedFileDigest digest = nullptr;
    {
        Checked& state = checked();
        std::lock_guard guard(state.lock);
        for (const CheckedFile& file : state.files)
            if (file.name == name)
                listed = &file;
        if (!state.folder.isEmpty())
            path = QDir(state.folder).filePath(name);
        // The length is compared first because memcpy copies a full digest; an entry with a
        // negative size or a digest of another length counts as not listed.
        if (listed && listed->size >= 0 && listed->sha256.size() == qsizetype(expected.sha256.size())) {
            expected.size = std::uint64_t(listed->size);
            std::memcpy(expected.sha256.data(), listed->sha256.constData(), expected.sha256.size());
        } else {
            // Past this block listed is only tested for null, never followed, because the list may
            // change once the lock is released.
            listed = nullptr;
        }
        digest = state.digest;
    }
    if (path.isEmpty() || name.contains(QLatin1String("..")) || name.contains(u'/')) {
        why = name + QStringLiteral(": no checked program folder holds it");
        return nullptr;
    }
    // The whole file in memory (it is listed with its size; one byte more
    // is read, so a larger file is refused), digested as the bundles are.
    const auto digestOf = [digest](int fd, std::uint64_t limit, unsigned char* out, std::uint64_t& size) {
        QByteArray data(qsizetype(std::min<std::uint64_t>(limit, 0x7FFFFFF0) + 1), Qt::Uninitialized);
        size = 0;
        // read may return fewer bytes than asked for, so it repeats until the buffer is full or
        // the file ends. For a limit of 10 the buffer holds 11: a file of 10 ends with size 10, a
        // longer one with 11.
        while (size < std::uint64_t(data.size())) {
            const ssize_t n = ::read(fd, data.data() + size, std::size_t(data.size()) - std::size_t(size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                break;
            size += std::uint64_t(n);
        }
        data.truncate(qsizetype(size));
        if (digest) {
            digest(reinterpret_cast<const unsigned char*>(data.constData()), std::size_t(data.size()), out);
        } else {
            const QByteArray hash = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
            std::memcpy(out, hash.constData(), 32);
        }
        return true;
    };
    const int fd = Kestrova::OS::openShippedFile(Kestrova::OS::Text::encodeFileName(path).toStdString(),
                                                 listed ? &expected : nullptr, digestOf);
    if (fd < 0) {
        // errno is copied before the text is built, since those calls may change it. Zero selects
        // the wording for a file that differs from its entry.
        const int error = errno;
        why = QDir::toNativeSeparators(path) + QStringLiteral(": ") +
              (error != 0 ? QString::fromLocal8Bit(std::strerror(error))
                          : QStringLiteral("not as the checked manifest lists it"));
        return nullptr;
    }
    std::string text;
    int error = 0;
    // RTLD_NOW resolves undefined symbols at once, so a missing function fails here and not at a
    // later call; RTLD_LOCAL keeps the library's symbols from being used to resolve those of
    // libraries loaded afterwards.
    void* handle = Kestrova::OS::loadLibraryFromDescriptor(fd, RTLD_NOW | RTLD_LOCAL, text, error);
    if (!handle)
        why = QDir::toNativeSeparators(path) + QStringLiteral(": ") + QString::fromLocal8Bit(text.c_str());
    return handle;
}
