/*
 * Loads the movie library once per process and hands out its codec table. aviCodecs first looks at
 * the atomic pointer, then takes the lock, loads the library, asks its entry function for the
 * table and publishes the pointer last, so a failed attempt leaves nothing behind.
 */
#include "common/video/avi_codecs.h"

#include "afx/res/resources.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <dlfcn.h>
#include <mutex>

namespace Kestrova::Video {

namespace {

constexpr const char* libraryName = "movie library";

std::mutex loadLock;
std::atomic<const OS::Video::AviCodecs*> loaded{nullptr};

// The library beside this one, unchecked: only where no manifest was
// handed over.
void* loadBesideThisLibrary(QString& why)
{
    // Looks up the address of a function of this library to learn which file it was loaded from.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&aviCodecsLoaded), &info) == 0 || !info.dli_fname) {
        why = QStringLiteral("the folder of the platform libraries is unknown");
        return nullptr;
    }
    const QString path =
        QFileInfo(QString::fromLocal8Bit(info.dli_fname)).dir().filePath(QLatin1String(OS::Video::aviCodecsLibrary));
    // RTLD_NOW makes an unresolved symbol fail here and not in a later call; RTLD_LOCAL keeps the
    // library's symbols out of the lookup of others.
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = ::dlerror();
        why = text ? QString::fromLocal8Bit(text) : path;
    }
    return handle;
}

} // namespace

const OS::Video::AviCodecs& aviCodecs()
{
    if (const OS::Video::AviCodecs* codecs = loaded.load(std::memory_order_acquire))
        return *codecs;
    std::lock_guard guard(loadLock);
    // Another thread may have finished loading while this one waited; the lock already orders the
    // read, so relaxed is enough.
    if (const OS::Video::AviCodecs* codecs = loaded.load(std::memory_order_relaxed))
        return *codecs;
    QString why;
    void* handle = AfxHasCheckedFiles() ? AfxLoadCheckedLibrary(QLatin1String(OS::Video::aviCodecsLibrary), why)
                                        : loadBesideThisLibrary(why);
    if (!handle)
        throw OS::Video::VideoError(libraryName, why.toStdString());
    const auto entry = reinterpret_cast<OS::Video::AviCodecsEntry>(::dlsym(handle, OS::Video::aviCodecsEntryName));
    const OS::Video::AviCodecs* codecs = entry ? entry() : nullptr;
    // A missing entry and an entry that returns null end alike, with the handle given back.
    if (!codecs) {
        ::dlclose(handle);
        throw OS::Video::VideoError(libraryName,
                                    std::string(OS::Video::aviCodecsLibrary) + ": no " + OS::Video::aviCodecsEntryName);
    }
    // Pairs with the acquire loads. The handle stays open because the table belongs to the
    // library.
    loaded.store(codecs, std::memory_order_release);
    return *codecs;
}

bool aviCodecsLoaded() { return loaded.load(std::memory_order_acquire) != nullptr; }

} // namespace Kestrova::Video
