// ConvertData: one tab of a convert pane (kinds 0 colour search, 1 colour
// replace, 2 colour extract): its table of colours to find (and to put in
// their place), the table file, the undo history of its table window, its
// run options and, for runs over the cut, the cels, the paint files, the
// output cel names and the output plan.
//
// Table colours are red in the low byte, then green, then blue, top byte 0;
// any value with a top byte (0xFF000000) is no colour.
//
// The table file, little-endian, 18 + 16N bytes:
//   u16 version 1, u32 row count N,
//   N rows of u32 from, u32 to (0xFFFFFFFF: no colour), u32 fromChecked,
//   u32 pairChecked (1 on),
//   u16 targetMode, u16 borderWidth, u16 outputToOtherCel,
//   u16 outputWhenNoMatch, u16 saveAndCloseViews, u16 trailer 1.
// Files are read in place and replaced through BinFileOpen and
// BinFileClose: a save that fails leaves the old file whole.
#pragma once

#include "pane/dockable/wnd/edit_history.h"

#include "common/fos/wpath.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

class CArchive;
class CFile;

namespace Kestrova {

class CutPath;

namespace Property {
class ConvertPanelSection;
}

inline constexpr std::uint32_t noTableColor = 0xFF000000u;
constexpr bool IsTableColor(std::uint32_t color) { return (color & 0xFF000000u) == 0; }

struct ConvertRow {
    ConvertRow() = default;
    // Each check mark is taken only when the row's colours allow it.
    ConvertRow(std::uint32_t from, std::uint32_t to, bool fromCheck, bool pairCheck);

    // hasFrom and fromChecked from the from colour, hasPair and
    // pairChecked from both.
    void UpdateFlags();
    // False, nothing changed, for a value the row already holds in either
    // field or a reserved colour; otherwise the flags are recomputed.
    bool SetFromColor(const std::uint32_t& color);
    bool SetToColor(const std::uint32_t& color);
    // Turning a mark on recomputes every flag from the colours, so it turns
    // on only when the colours allow; true when the mark changed.
    bool SetFromChecked(const bool& check);
    bool SetPairChecked(const bool& check);

    friend bool operator==(const ConvertRow&, const ConvertRow&) = default;

    bool hasFrom = false;
    bool fromChecked = false;
    bool hasPair = false;
    bool pairChecked = false;
    std::uint32_t fromColor = noTableColor;
    std::uint32_t toColor = noTableColor;
};

// The rows; no two rows share a from colour, and fromColors holds exactly
// the rows' from colours.
class ConvertTable {
public:
    using ReplaceMap = std::map<std::uint32_t, std::uint32_t>;
    using ColorSet = std::set<std::uint32_t>;

    // The index of the new row; -1, nothing added, when the from colour is
    // in the table already.
    std::int32_t AddRow(std::uint32_t from, std::uint32_t to, bool fromCheck, bool pairCheck);
    void AddEmptyRow();
    // False when the table was empty already.
    bool Clear();
    bool IsBlank() const;
    bool ContainsFrom(std::uint32_t color) const { return fromColors.count(color) != 0; }
    std::int32_t count() const { return std::int32_t(rows.size()); }

    // The rows part of the file: the count, then the rows. Read appends
    // the rows one by one; a file that ends early raises the archive's end
    // of file after the rows read so far.
    void Read(CArchive& archive);
    void Write(CArchive& archive) const;

    // Indexed edits; an index outside the rows throws std::out_of_range
    // (SetFromColor after its duplicate test).
    bool SetFromColor(const std::int32_t& row, const std::uint32_t& color);
    bool SetToColorAt(const std::int32_t& row, const std::uint32_t& color);
    bool SetFromCheckedAt(const std::int32_t& row, const bool& check);
    bool SetPairCheckedAt(const std::int32_t& row, const bool& check);
    bool CanSwapRows(std::int32_t a, std::int32_t b) const;
    // False for an index outside the rows.
    bool SwapRows(const std::int32_t& a, const std::int32_t& b);
    bool DeleteRow(const std::int32_t& row);
    bool& HasFromAt(std::int32_t row) { return at(row).hasFrom; }
    bool& HasPairAt(std::int32_t row) { return at(row).hasPair; }
    bool& FromCheckedAt(std::int32_t row) { return at(row).fromChecked; }
    bool& PairCheckedAt(std::int32_t row) { return at(row).pairChecked; }
    const ConvertRow& at(std::int32_t row) const;
    ConvertRow& at(std::int32_t row);

    // The first row from the top with that from colour; -1 when none.
    std::int32_t IndexOfFrom(std::uint32_t color) const;
    // Appends a row of that from colour (no to colour); -1 when the colour
    // is in the table. The check is taken when the row has a colour.
    std::int32_t AddColor(std::uint32_t color, bool check);
    // A default row before row; at the end for an index outside the rows.
    void InsertEmptyRow(std::int32_t row);
    bool AnyPairChecked() const;
    bool AnyFromChecked() const;
    // The pairs of the rows whose pairChecked is on, the first of a from
    // colour winning; true when not empty.
    bool GetReplaceMap(ReplaceMap& out) const;
    bool GetPairCheckedColors(ColorSet& out) const;
    bool GetFromCheckedColors(ColorSet& out) const;

    friend bool operator==(const ConvertTable&, const ConvertTable&) = default;

    std::vector<ConvertRow> rows;
    ColorSet fromColors;
};

// One undo step of the table window: the table and the selected rows.
struct ConvertTableSnapshot {
    ConvertTable table;
    std::set<std::int32_t> selection;
};

// One entry of the output plan, for an input paint file.
struct ConvertJobPaths {
    fos::wpath_class sourceLine;
    fos::wpath_class sourceCel;
    fos::wpath_class outputPaint;
    fos::wpath_class outputLine;
    fos::wpath_class outputCel;
};

class ConvertData {
public:
    using CelMap = std::map<fos::wpath_class, bool>;
    using NameMap = std::map<fos::wpath_class, fos::wpath_class>;
    using FileMap = std::map<fos::wpath_class, bool>;
    using JobMap = std::map<fos::wpath_class, ConvertJobPaths>;

    // The cut is the main frame's and is not owned; the options start from
    // the kind's settings.
    ConvertData(CutPath* cutPath, int convertKind);
    ~ConvertData();
    ConvertData(const ConvertData&) = delete;
    ConvertData& operator=(const ConvertData&) = delete;

    static Property::ConvertPanelSection& SectionForKind(int kind);

    // ---- files (each reports its failure by message box) ----
    // Untitled, ten default rows, no history.
    bool NewTable();
    bool Open(const fos::wpath_class& file);
    // Appends another file's rows; path and options stay.
    bool InsertTable(const fos::wpath_class& file);
    bool Save();
    // The new path stays even when the save fails.
    bool SaveAs(const fos::wpath_class& file);
    bool ReadArchive(CFile& file, bool tablesOnly);
    void Reset();
    void ClearPath();
    // Modified unless untitled with a blank table.
    void UpdateModified();

    // ---- options ----
    bool SetBorderWidth(const std::uint32_t& width);
    void SetOutputToOtherCel(const bool& value);
    void SetSaveAndCloseViews(const bool& value);
    void SetOutputWhenNoMatch(const bool& value);
    void SetSecondSplit(const float& ratio);
    // The check mark the kind uses: pairChecked for replace, else
    // fromChecked.
    bool SetRowCheck(const std::int32_t& row, const bool& check);
    bool& RowCheck(std::int32_t row);
    bool& RowUsable(std::int32_t row);
    // The option, or alwaysOff where it does not apply.
    bool& OutputToOtherCelOption();
    bool& SaveAndCloseOption();
    bool& OutputWhenNoMatchOption();
    // The colours the kind's runs use: pairChecked rows for replace, else
    // fromChecked rows.
    bool GetColorSet(ConvertTable::ColorSet& out) const;

    // ---- history ----
    void RecordHistory(const std::set<std::int32_t>& selection, const bool& newStep);
    // The callers test CanUndo / CanRedo first.
    const std::set<std::int32_t>& UndoTable();
    const std::set<std::int32_t>& RedoTable();

    // ---- targets and output plan ----
    void SetTargetMode(int mode);
    bool RefreshCels();
    bool RefreshFiles();
    bool SetCelChecked(const fos::wpath_class& cel, bool check);
    bool SetFileChecked(const fos::wpath_class& file, bool check);
    // Refuses, with a message box, a name that is not a valid folder name
    // or is in use as a checked cel or as another output.
    bool SetOutputName(const fos::wpath_class& cel, const fos::wpath_class& name);
    bool PruneOutputNames();
    void RebuildJobs();
    void ResetTargets();
    bool CollectTargetFiles(std::vector<fos::wpath_class>& out) const;
    bool HasTargets() const;
    bool AnyOutputExists() const;
    bool AllOutputNamesSet() const;
    // A regular file that is not read-only.
    static bool IsUsableFile(const fos::wpath_class& file);

    // Called after a save's bytes are written, before the file is replaced;
    // a throw stands for a failing write (tests).
    using SaveHook = std::function<void()>;
    static SaveHook setSaveHook(SaveHook hook);

    CutPath* cut;
    int kind;
    Property::ConvertPanelSection* section;
    ConvertTable table;
    fos::wpath_class path;
    EditHistory<ConvertTableSnapshot> history;
    int targetMode = 0;
    std::uint32_t borderWidth = 0;
    CelMap cels;
    NameMap outputNames;
    FileMap files;
    bool alwaysOff = false;
    bool outputToOtherCel = false;
    bool outputWhenNoMatch = false;
    bool saveAndCloseViews = false;
    bool modified = false;
    bool hasLineImages = false;
    JobMap jobs;

private:
    bool openForReading(CFile& file, const fos::wpath_class& filePath);
    bool emptyTargets();
    // SetCelChecked without the file refresh.
    bool checkCel(const fos::wpath_class& cel, bool check);
};

} // namespace Kestrova
