/*
 * Calls the File and OS functions with three kinds of bound: an empty or absent one,
 * File::usersOwnFile, and a path supplied by the caller. The first kind is marked with the plain
 * function name, the second mostly with usersOwnFile added, and the third not at all.
 */
#include "common/file/atomic_file.h"
#include "common/file/file.h"
#include "os/file/file_access.h"

#include <fcntl.h>

#include <memory>

namespace Kestrova {

void unbounded(const fos::wpath_class& a, const fos::wpath_class& b, CutPath& cut)
{
    // Leaving the bound out and passing an empty one give the same marker, as this call and the
    // next show.
    File::makeFolder(a);                             // reported: File::makeFolder
    File::makeFolder(a, {});                         // reported: File::makeFolder
    File::removeFolder(a, fos::wpath_class());       // reported: File::removeFolder
    File::copyFile(a, b, QString());                 // reported: File::copyFile
    File::moveFile(a, b, "");                        // reported: File::moveFile
    File::replaceFile(a, b, fos::wpath_class{});     // reported: File::replaceFile
    // The bound is not always the last argument: here it is the empty braces before nullptr, and
    // in openWithin it is the empty string before the flags.
    Kestrova::File::goTrash(a, {}, nullptr);         // reported: File::goTrash
    File::deleteFile(a, std::string());              // reported: File::deleteFile
    File::setReadOnly(a, true, {});                  // reported: File::setReadOnly
    File::AtomicFile file(a.path());                 // reported: File::AtomicFile
    File::writeFileAtomically(a.path(), "x", 1);     // reported: File::writeFileAtomically
    OS::openWithin(a.native(), "", O_WRONLY);        // reported: OS::openWithin
    OS::openFolderWithin(a.native(), std::string()); // reported: OS::openFolderWithin
    OS::makeFolderWithin(a.native(), {});            // reported: OS::makeFolderWithin
    // The second argument selects link handling and is no bound, so this is marked; the
    // constructor call in bounded adds cut as a third argument.
    OS::AtomicReplace replaced(a.native(), OS::AtomicReplace::Links::ReplaceLink); // reported: OS::AtomicReplace
    // The object is constructed inside make_unique, so the type appears only as a template
    // argument and the bound has to be looked for among the arguments of make_unique.
    auto later = std::make_unique<OS::AtomicReplace>(a.native());                  // reported: OS::AtomicReplace
    OS::renameWithin(a.native(), b.native(), {});                                  // reported: OS::renameWithin
    OS::removeFileWithin(a.native(), std::string{});                               // reported: OS::removeFileWithin
}

void own(const fos::wpath_class& a, const fos::wpath_class& b)
{
    File::copyFile(a, b, File::usersOwnFile);            // reported: File::copyFile(usersOwnFile)
    File::AtomicFile file(a.path(), File::usersOwnFile); // reported: File::AtomicFile(usersOwnFile)
    Property::SettingsStoreINI store(a, Property::SettingsStoreINI::Write, QString(),
                                     File::usersOwnFile); // reported: Property::SettingsStoreINI(usersOwnFile)
    // The value is taken outside a call here, so the marker names it alone.
    const auto anywhere = File::usersOwnFile;             // reported: usersOwnFile
    // Unlike copyFile above, deleteFile with this value carries no marker.
    File::deleteFile(a, File::usersOwnFile);
    (void)anywhere;
}

void bounded(const fos::wpath_class& a, const fos::wpath_class& b, const fos::wpath_class& cut, CutPath* cutPath,
             CEdit& edit)
{
    File::makeFolder(a, cut);
    File::copyFile(a, b, cut);
    File::goTrash(a, cut, nullptr);
    File::AtomicFile file(a.path(), cut.path());
    OS::AtomicReplace replaced(a.native(), OS::AtomicReplace::Links::ReplaceLink, cut.native());
    // This only names the type: held starts out null and no AtomicReplace is constructed.
    std::unique_ptr<OS::AtomicReplace> held;
    // These two are members of other classes that share a name with File::setReadOnly.
    cutPath->setReadOnly(a, b, true);
    edit.setReadOnly(true);
    // File::makeFolder(a) in a comment, and in a text:
    const char* text = "File::copyFile(a, b, {})";
    (void)text;
}

} // namespace Kestrova
