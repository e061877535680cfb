// ColorData: one palette, named colours in named groups, with its file.
//
// Files by extension, any case: ".tolmi_palette" and ".kpl" hold the
// class library's archive (version word 1, the groups with their entries),
// every other name comma-separated lines "group","name","colour". Both are
// opened through CFile under its exclusive share (an OFD lock that never
// waits), read whole and written whole: a save builds the new bytes first,
// keeps the old ones, then truncates, writes from offset 0 and flushes; a
// failed write or flush puts the old bytes back, so a file is never left
// half written. Files are written in place, never renamed over: other
// instances, perhaps on other machines, lock the file itself.
//
// Shared editing: the file is held from BeginEdit to EndEdit only (edits
// nest; the outermost one writes and unlocks). The last-write time seen at
// this instance's last read or write tells whether another one wrote the
// file since; an edit is then refused until Refresh has read it again. The
// time is checked again on the locked descriptor, so a write that landed
// while the lock was awaited is not overwritten.
//
// Bounds: a palette of a cut (its path below within, the cut folder) is
// written only within the cut: opened by CFile::OpenWithin, never through a
// link on the way from the cut folder nor in its own place, its journal
// written and removed within the cut too. A palette the user chose outside
// any cut is the user's: its links are resolved, and it and its journal are
// written within the folder of the file they lead to. Reading follows
// links everywhere. A write refused for a link or a second name says why.
//
// Reserved colours (flag byte 0, red, green and blue each 0 or 255, white
// only while it is not the transparent colour) and colours with a set flag
// byte never enter a list.
#pragma once

#include "pane/dockable/wnd/edit_history.h"

#include "common/file/file.h"
#include "common/fos/wpath.h"

#include "os/types/bgr24u.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CArchive;
class CFile;
class CWnd;

namespace Kestrova {

class ColorEditAnswers;

// Name key: the UTF-16 units of the name combined by exclusive or, spaces
// (U+0020, U+3000) skipped, up to the first of ( , - < [ { or their
// full-width forms. Related names ("ab", "a b", "ab(x)") share a key.
std::uint16_t MakeNameKey(const QString& name);
// Black, white and the six trace colours with flag byte 0; white only
// while it is not the thread's transparentColor.
bool IsReservedColor(std::uint32_t color);

struct ColorEntry {
    ColorEntry() = default;
    ColorEntry(std::uint32_t c, const QString& n) : color(c), name(n), nameKey(MakeNameKey(n)) {}
    void SetName(const QString& n)
    {
        name = n;
        nameKey = MakeNameKey(n);
    }

    std::uint32_t color = 0; // red, green, blue, flag byte
    QString name;
    std::uint16_t nameKey = 0;
};

struct ColorGroup {
    QString name;
    std::vector<ColorEntry> entries;

    // Appends; the index of the new entry.
    std::int32_t AddEntry(std::uint32_t color, const QString& name);
    // The first entry of that colour and exact name; -1 when none.
    std::int32_t FindEntry(std::uint32_t color, const QString& name) const;
    // std::out_of_range outside the list.
    const ColorEntry& GetEntry(std::int32_t index) const;
    void SetEntry(std::int32_t index, std::uint32_t color, const QString& name);
    void RemoveEntry(std::int32_t index);
    void Clear();
    std::int32_t count() const { return std::int32_t(entries.size()); }
};

using ColorGroups = std::vector<ColorGroup>;

// One undo step of a list: its groups, the current group and the window's
// selection (entry index to list-view state bits).
struct ColorListState {
    ColorGroups groups;
    std::int32_t groupIndex = -1;
    std::map<std::int32_t, std::int32_t> selection;
};

// The palette's history: snapshot steps recorded as deep copies.
class ColorListHistory : public EditHistory<ColorListState> {
public:
    using EditHistory<ColorListState>::Push;
    void Push(const ColorGroups& groups, std::int32_t groupIndex, const std::map<std::int32_t, std::int32_t>& selection,
              bool advance);
};

// A drag image: the pixels of the chosen entries' cells, row by row from
// the top, 0xFFRRGGBB (the image list the window makes from it).
struct ColorDragImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

class ColorData {
public:
    ColorData();
    virtual ~ColorData();
    ColorData(const ColorData&) = delete;
    ColorData& operator=(const ColorData&) = delete;

    // ---- groups ----
    std::int32_t FindGroup(const QString& name) const;
    std::int32_t FindOrAddGroup(const QString& name);
    ColorGroup& GetGroup(std::int32_t index);
    const ColorGroup& GetGroup(std::int32_t index) const;
    bool IsValidGroup(std::int32_t index) const { return index >= 0 && std::size_t(index) < groups.size(); }
    bool IsValidEntry(std::int32_t groupIndex, std::int32_t entryIndex) const;
    void GetGroupNames(QStringList& names) const;
    // The file name of path; the whole path without one; empty without path.
    QString GetTitle() const;
    void RemoveGroup(std::int32_t index);
    void ClampGroupIndex(std::int32_t& index) const;
    void DeleteGroups() { groups.clear(); }
    void CopyGroups(const ColorGroups& source);
    // "(group %02d)" with the first number from 1 to 98 no group has (98
    // when all have), found or added.
    std::int32_t AddLabelledGroup();

    // ---- views ----
    void BuildNameIndex(std::int32_t groupIndex);
    const QString& LookUpName(std::uint32_t color, bool inCurrentGroup) const;
    // False for an invalid group or no indices. More than 99 × 99 entries
    // draw the first 9801.
    bool MakeDragImage(ColorDragImage& image, std::int32_t groupIndex, const std::vector<std::int32_t>& indices) const;

    // ---- files ----
    // The archive form by extension (any case), else comma-separated.
    static bool IsArchivePath(const fos::wpath_class& path);
    bool OpenFile(const fos::wpath_class& path);
    bool CloseFile();
    bool ReadFile();
    bool WriteFile();
    // The archive form, loading or storing as the archive says; throws
    // CArchiveException (bad index for a version other than 1).
    bool Serialize(CArchive& archive);
    void LoadGroups(CArchive& archive);
    void StoreGroups(CArchive& archive) const;
    // Adds the content of another file (or this list's own) to the list.
    // A failure is shown in a box, or with failure given appended to it
    // instead (the caller names it in its own message).
    bool LoadFrom(const fos::wpath_class& path, QString* failure = nullptr);
    bool Reload(QString* failure = nullptr);
    // Writes the list into path (created when missing); path stays.
    bool SaveTo(const fos::wpath_class& path);
    bool SaveIfModified();
    void SetPath(const fos::wpath_class& newPath);

    // ---- shared editing ----
    bool IsUpToDate(bool notify);
    // Locks the file for one edit; false when the edit is refused (then
    // nothing may change). locked says whether EndEdit must close.
    bool BeginEdit(bool& locked);
    void EndEdit(bool locked);
    // True: give up.
    bool AskRetryLock(const fos::wpath_class& filePath);
    bool Refresh();
    bool RefreshKeepingSelection(std::int32_t groupIndex, std::map<std::int32_t, std::int32_t>& selection);

    // ---- history (the window's commands) ----
    // The file is unchanged on disk and a step lies before (after) the
    // current one.
    bool CanUndo();
    bool CanRedo();
    // Puts the step before (after) the current one in place of the groups
    // and writes the file, all inside one edit; groupIndex and the result
    // are the step's group and selection. A refused edit moves nothing and
    // gives false.
    bool Undo(std::int32_t& groupIndex, std::map<std::int32_t, std::int32_t>& selection);
    bool Redo(std::int32_t& groupIndex, std::map<std::int32_t, std::int32_t>& selection);
    std::int32_t GetEntryCount(std::int32_t groupIndex) const;
    // The selected entries of a group by colour and name, with their state
    // bits, and their indices again after the group changed (entries that
    // are gone are left out).
    using SelectedEntries = std::vector<std::pair<ColorEntry, std::int32_t>>;
    SelectedEntries CollectSelection(std::int32_t groupIndex,
                                     const std::map<std::int32_t, std::int32_t>& selection) const;
    std::map<std::int32_t, std::int32_t> RestoreSelection(std::int32_t groupIndex,
                                                          const SelectedEntries& entries) const;

    // ---- editing ----
    bool RenameGroupDialog(std::int32_t groupIndex, CWnd* parent);
    bool AddColorDialog(std::int32_t& groupIndex, std::int32_t& entryIndex, CWnd* parent);
    bool EditColorDialog(bool& changed, std::int32_t groupIndex, std::int32_t entryIndex, CWnd* parent);
    bool MoveColorsDialog(std::int32_t& groupIndex, std::vector<std::int32_t>& indices, CWnd* parent);
    bool DeleteColorsDialog(bool& forAll, std::int32_t groupIndex, std::int32_t entryIndex, CWnd* parent);
    bool DeleteGroupDialog(std::int32_t& groupIndex);
    bool ClearAllDialog();
    bool InsertFromFile(CWnd* parent);
    bool SaveCopyAs(CWnd* parent);
    bool SetEntryColor(std::int32_t groupIndex, std::int32_t entryIndex, std::uint32_t color);
    void DeleteEntries(std::int32_t groupIndex, std::vector<std::int32_t> indices);
    bool CopyEntriesFrom(std::int32_t& targetGroup, std::vector<std::int32_t>& newIndices, const ColorData* source,
                         std::int32_t sourceGroup, const std::vector<std::int32_t>& indices);

    // The answers of the editing's dialogs and message boxes (the palette
    // windows' dialogs; tests script them). Never null.
    static ColorEditAnswers& answers();
    static ColorEditAnswers* setAnswers(ColorEditAnswers* answers);
    // The wait between open attempts (tests count instead of sleeping).
    using SleepHook = std::function<void(unsigned milliseconds)>;
    static SleepHook setSleepHook(SleepHook hook);
    // Called before each write of bytes into a palette file (offset, byte
    // count), after its journal is written; a throw stands for a failing
    // write (tests).
    using WriteHook = std::function<void(std::uint64_t offset, std::size_t count)>;
    static WriteHook setWriteHook(WriteHook hook);

    // The place a write of filePath opens and the folder it stays within:
    // filePath itself within within when it lies below within (a cut's
    // palette in its cut folder); else the file filePath leads to (links
    // resolved, the user's choice) within that file's folder. bound holds
    // that folder: the open cut's own hold for a cut's palette
    // (CutPath::boundOf), the file's folder opened now otherwise.
    struct WritePlace {
        fos::wpath_class path;
        fos::wpath_class within;
        File::Bound bound = File::Bound::none();
    };
    static WritePlace WritePlaceOf(const fos::wpath_class& filePath, const fos::wpath_class& within);

    std::unique_ptr<CFile> file;
    // The cut folder of a cut's palette, which its writes stay within;
    // empty for a palette outside any cut.
    fos::wpath_class within;
    std::int32_t itemWidth = 0;
    std::int32_t itemHeight = 0;
    bool modified = false;
    bool busy = false;
    std::int64_t lastWriteTime = 0;
    fos::wpath_class path;
    ColorGroups groups;
    ColorListHistory history;
    std::map<std::uint32_t, QString> currentGroupNames;
    std::map<std::uint32_t, QString> otherGroupNames;
    // Users beyond the first while the registry holds the list.
    std::int32_t useCount = 0;

private:
    struct JournalFinding;
    // Opens path under the exclusive share: up to ten attempts 100 ms apart
    // while another holder has the lock; then looks for the write journal a
    // stopped writer left beside the file: an open for writing completes
    // it, a read-only one keeps its content for readLocked and writes
    // nothing; a journal left unapplied is named, unless the open is for
    // writing the whole file anew (overwriting). Throws CFileException.
    void openLocked(const fos::wpath_class& filePath, bool create, bool overwriting = false);
    void openLockedOnce(const fos::wpath_class& filePath, bool create);
    // The journal of the held file and what it asks for.
    JournalFinding findJournal(CFile& f, bool archive) const;
    // The held file's path as place_ names it (as the system names it after
    // a read-only open); nothing when that name no longer leads to it.
    std::optional<std::string> heldPath(CFile& f) const;
    std::optional<std::string> writeJournal(CFile& f, const QByteArray& content, const QByteArray& previous) const;
    void removeJournalAt(const std::string& journal) const;
    // Shows why a write of filePath was refused when its open failed on a
    // link or a second name (error); answers whether it was.
    static bool tellRefusedWrite(const fos::wpath_class& filePath, int error);
    // One notice per journal that is left unapplied, with its reason.
    static void tellIgnoredJournal(const fos::wpath_class& filePath, const JournalFinding& found);
    // Whether the bytes read as a palette of that form.
    static bool ReadsAsPalette(const QByteArray& bytes, bool archive);
    bool readLocked();
    void readContent(const QByteArray& bytes, bool archive);
    void readCsv(const QByteArray& bytes);
    QByteArray csvBytes() const;
    QByteArray archiveBytes() const;
    bool stepTo(bool forward, std::int32_t& groupIndex, std::map<std::int32_t, std::int32_t>& selection);
    bool sameFile(const fos::wpath_class& filePath) const { return !path.empty() && filePath == path; }

    // Where the held file was opened for writing; empty after a read-only
    // open.
    WritePlace place_;
    // Edits this instance runs on its held file, the outermost first.
    int editDepth_ = 0;
    // The CSV file's encoding as read (0 CP932, 1 UTF-8, 2 UTF-16 LE).
    int csvEncoding_ = 0;
    // The content a read-only open found in the file's journal, read in
    // place of the file's bytes.
    std::optional<QByteArray> journalContent_;
    // The SHA-256 of the journal content the list was last read from (empty
    // when it was read from the file itself).
    QByteArray readJournalDigest_;
    // What the last open for writing did with a journal: whether it
    // completed one, the file's time before, the content's SHA-256.
    struct {
        bool completed = false;
        std::int64_t timeBefore = 0;
        QByteArray digest;
    } lastOpen_;
};

} // namespace Kestrova
