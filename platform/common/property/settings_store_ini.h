// An INI settings file opened for reading or writing. The whole file is
// read when the store opens; in write mode it is written back, through a
// temporary file renamed over the old one, on flush() or when the store is
// destroyed, with every section and key that nobody touched kept as it was.
#pragma once

#include "common/file/atomic_file.h"
#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "common/property/ini_document.h"

#include <QString>

#include <filesystem>
#include <optional>

namespace Kestrova::Property {

class SettingsStoreINI {
public:
    enum Mode : int {
        Read = 1,  // reads only; nothing is ever written
        Write = 3, // reads the file, then writes it back with the changes
    };

    // Opens the store on path. A missing file is an empty store. Throws
    // FormatError (with the file in what()) for a file that cannot be read
    // as settings text in Read mode; in Write mode such a file is set aside
    // with setAsideSettingsFile and the store starts empty
    // (replacedUnreadable() and setAsidePath() tell), or, when it cannot be
    // moved, File::WriteError is thrown. sectionName, when not empty in Write
    // mode, is created so that the file holds it even when nothing is
    // written into it. Throws std::invalid_argument for another mode.
    // A store that writes takes its bound (File::Bound), required: the
    // folder of a file the program keeps there (a cut's settings), where the
    // file is then written only inside it (File::AtomicFile), a link in its
    // place neither read nor followed but replaced, and a path through a
    // linked folder throws File::WriteError at once; or
    // File::Bound::usersOwnFile() for the user's own file outside any cut
    // (the profile, a file saved through a dialog). Without one the store
    // reads only: Write mode throws std::invalid_argument. With a held
    // folder the file is read relative to it, in both modes
    // (readSettingsFile).
    SettingsStoreINI(const fos::wpath_class& path, Mode mode, const QString& sectionName);
    SettingsStoreINI(const fos::wpath_class& path, Mode mode, const QString& sectionName, const File::Bound& within);
    SettingsStoreINI(const SettingsStoreINI&) = delete;
    SettingsStoreINI& operator=(const SettingsStoreINI&) = delete;
    // In Write mode writes the file unless flush() or close() already did.
    // A failed write throws File::WriteError here, except while another
    // exception is unwinding the stack (that one is then the one reported).
    // Keep stores as local objects for this reason.
    ~SettingsStoreINI() noexcept(false);

    // Writes the file now (Write mode; nothing in Read mode). Throws
    // File::WriteError; the previous file is then left as it was, and the
    // destructor does not retry unless the store is changed again.
    void flush();
    // flush() unless the last write succeeded and nothing changed since;
    // afterwards the destructor writes nothing.
    void close();

    const fos::wpath_class& path() const { return path_; }
    Mode mode() const { return mode_; }
    bool isWritable() const { return mode_ == Write; }
    // True when the file existed when the store opened.
    bool existed() const { return existed_; }
    bool replacedUnreadable() const { return replacedUnreadable_; }
    // Where an unreadable file was moved on opening (Write mode), for the
    // user to be told; empty otherwise.
    const fos::wpath_class& setAsidePath() const { return setAsidePath_; }

    bool hasSection(const QString& section) const { return doc_.hasSection(section); }
    // Creates an empty section when missing; false in Read mode.
    bool createSection(const QString& section);
    // Removes a whole section; admin is accepted for the framework's callers
    // and has no meaning here. False when it did not exist or in Read mode.
    bool DeleteKey(const QString& section, bool admin = false);
    // Removes one key of a section; false when it did not exist or in Read
    // mode.
    bool DeleteValue(const QString& section, const QString& key);

    // The value's text, or nothing when the key is missing or malformed.
    std::optional<QString> value(const QString& section, const QString& key) const { return doc_.value(section, key); }
    // Sets a key. Throws std::invalid_argument for a section or key name
    // that cannot be written (names come from the program, never from
    // values), std::logic_error in Read mode.
    void setValue(const QString& section, const QString& key, const QString& text);

    const IniDocument& document() const { return doc_; }

private:
    void writeNow();

    fos::wpath_class path_;
    std::optional<File::Bound> within_;
    Mode mode_;
    IniDocument doc_;
    bool existed_ = false;
    bool replacedUnreadable_ = false;
    fos::wpath_class setAsidePath_;
    bool written_ = false;     // the destructor has nothing to write
    bool writeFailed_ = false; // the last write attempt threw
    int uncaughtAtOpen_ = 0;
};

// Renames a settings file that cannot be read out of the way, to its name
// + ".damaged-<yyyyMMdd-hhmmss>" (a number is added when that exists),
// never replacing a file (File::moveFile); with within (a cut's folder)
// the new name is made only inside it. Answers the new path, or an empty
// path when the rename failed.
fos::wpath_class setAsideSettingsFile(const fos::wpath_class& file, const File::Bound& within);

// Reads a whole settings file into a document; throws FormatError naming
// the file. A missing file gives an empty document and existed false. With
// a held folder as within, the file is read relative to it (OS::ReadFile),
// and OS::FileError (ESTALE) is thrown when the folder's name no longer
// leads to it.
IniDocument readSettingsFile(const std::filesystem::path& path, bool& existed);
IniDocument readSettingsFile(const std::filesystem::path& path, bool& existed, const File::Bound& within);

// Writes a document through File::AtomicFile (within as it takes it);
// throws File::WriteError, also, before writing anything, for a document the
// reader would refuse (a line or the whole file too long).
void writeSettingsFile(const std::filesystem::path& path, const IniDocument& doc, const File::Bound& within);

namespace detail {
// Called by writeSettingsFile after the data went to the temporary file and
// before it replaces the target; a test makes it throw to show what an
// interrupted write leaves behind. Not for program use.
using BeforeCommitHook = void (*)(const std::filesystem::path& temporaryFile);
void setBeforeCommitHook(BeforeCommitHook hook);
} // namespace detail

} // namespace Kestrova::Property
