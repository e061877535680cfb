// CutDataWnd: the cut list window, on BaseDataWnd. It lists the image files
// of the open cut's shown kind and sub-folder, one row per file with its
// thumbnail and a text of its title and state (open for editing or viewing,
// checked, modified), above two toolbars, the sub-folder combo and, when
// the cut has several takes, the take combo. Rows are drawn entirely by the
// window; a row whose thumbnail is not current yet is redrawn every 500 ms
// (timer 123) until it is. The commands work on the selected rows through
// the cut model, which the window does not own.
//
// The rules a test can check without a window are plain functions below:
// the row text, the arrangement of the children by width, the row order.
#pragma once

#include "pane/dockable/cut/cutdata.h"
#include "pane/dockable/panel_base.h"
#include "pane/dockable/wnd/basedatawnd.h"
#include "pane/dockable/wnd/row_layout.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

class CCmdUI;
class QFontMetrics;
class QPainter;

namespace Kestrova {

class CellData;
class IconDLL;

struct CutListRow {
    QString text;
    fos::wpath_class name;
    bool open = false;
    bool modified = false;
    bool checked = false;
    std::int64_t fileTime = 0;
    QRect textExtent;
};

// The text of a row in list layout 0 (state word on a second line), 1 (a
// mark after the title) or 2 (the mark on a second line); lines break with
// "\r\n". An open file shows the viewing state when it is a cel image or
// checked, else the editing state.
QString ComposeCutRowText(int layout, bool celKind, const QString& title, const QString& altTitle, bool open,
                          bool modified, bool checked);

// How the cut list window sets out its two toolbars, the take combo (shown
// only with takes) and the folder combo above its list, from the narrowest
// up; the list fills the rest.
enum CutBarsArrangement : int {
    // The upper bar at the top, the folder combo under it, the lower bar at
    // the bottom.
    BarsApart = 0,
    // Both bars in one row, the folder combo under them.
    BarsInOneRow = 1,
    // The bars and the folder combo in one row.
    AllInOneRow = 2,
    // The bars apart, the take and folder combos in one row under the upper.
    BarsApartCombosInOneRow = 3,
    // Both bars in one row, the take and folder combos in one row under it.
    BarsRowAndCombosRow = 4,
    // The bars and the take combo in one row, the folder combo under them.
    TakeBesideTheBars = 5,
    // The bars and both combos in one row.
    AllWithTakeInOneRow = 6,
};

// The children's arrangement for a client width: showTake says the take
// combo is shown; roomForBoth and takeWidth are the combos' widths, upper
// and lower the toolbars' widths.
CutBarsArrangement CutListArrangement(bool showTake, int roomForBoth, int takeWidth, int clientWidth, int upperWidth,
                                      int lowerWidth);

// The order of two rows by sortOrder: 0 and 1 by name (ignoring case),
// ascending or descending; 2 and 3 by file time. Equal keys, missing rows
// and other orders compare equal.
int CompareCutRows(const CutListRow* a, const CutListRow* b, int sortOrder);

namespace CutDataWndTestHooks {
// Called each time a list window builds its rows, each of which checks its
// file. Not for program use.
inline std::function<void()> rowsBuilt;
} // namespace CutDataWndTestHooks

class CutDataWnd : public BaseDataWnd {
public:
    enum : UINT {
        idWindow = 3127,
        idUpperBar = 3121,
        idLowerBar = 3122,
        idFolderCombo = 3128,
        idTakeCombo = 3129,
        idList = 3131,
        redrawTimer = 123,
        redrawMs = 500,
    };
    using Selection = std::map<std::int32_t, UINT>;

    explicit CutDataWnd(CutData* model);
    ~CutDataWnd() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    bool Create(CWnd* parent);
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // ---- model and drawing ----
    void Refresh(const Selection& selection);
    // As Refresh with nothing selected, but rows built since the model last
    // listed its images stay: a cut just opened is not checked file by file
    // again.
    void ShowListed();
    void RebuildList(const Selection& selection, UINT stateMask);
    void UpdateRowStates(const Selection& states, UINT stateMask);
    void RefreshRowStates();
    void SelectFile(const fos::wpath_class& fileName);
    void SetImageKind(int kind);
    bool Reload();
    void SaveScrollPos();
    void RestoreScrollPos();
    void SortList();
    void StartRedrawTimer();
    void StopRedrawTimer();
    // Draws one row (hot: under the pointer; disabled: in a disabled list);
    // false leaves it to the list's own drawing.
    bool DrawRow(QPainter& painter, const QRect& rect, int item, bool hot, bool disabled);

    // ---- frame ----
    void UpdateLayout();
    // The least height that shows the window's bars and combos and one
    // whole row of its list (the bars alone while the list is empty), the
    // window width wide (0: as wide as it was last laid out).
    int NeededHeight(int width = 0) const;
    // The height that shows every row of the list (NeededHeight while it
    // has one line or none) with the window width wide, its list's row
    // taking it across: a list hidden for lack of room keeps a stale width.
    int FullHeight(int width) const;
    // Told after the rows or the bars were laid out anew, when that height
    // may have changed (the pane that holds the window sets it).
    std::function<void()> needChanged;
    // Fills the toolbar row's background behind the combos that share the
    // row (arrangements 2, 5 and 6) unless a high-contrast scheme is on; the
    // rest of the window is the list's base colour.
    bool OnEraseBkgnd(QPainter& painter);
    // The combos in the toolbar row of the current arrangement.
    std::vector<ComboBox*> toolbarRowCombos();
    void FillFolderCombo();
    void FillTakeCombo();
    void SelectCurrentFolder();
    void SelectCurrentTake();
    void OnFolderSelChange();
    void OnTakeSelChange();
    bool ReloadToolbars(const IconDLL& icons);
    void ClearToolbarImages();
    int HelpHitTest(QPoint screenPoint) const;

    // ---- commands ----
    void OnCommandId(UINT id);
    void OnUpdateCommandId(CCmdUI* ui);
    bool CanOpenSelection() const;
    void OpenSelection();
    // Selects the list's current row when no row is selected (what Return
    // acts on).
    void SelectCurrentRowIfNone();
    bool CanCloseSelection() const;
    void CloseSelection();
    bool AnyOpenOrMissing(const std::vector<std::int32_t>& cels) const;
    void BuildSelection(bool update);
    void SendToChecker();
    void SetChecked(bool readOnly);
    void DeleteSelection();
    void RunCelDialog(UINT id);
    void OnListClick();

    ListCtrl& list() { return BaseDataWnd::list(); }
    const ListCtrl& list() const { return const_cast<CutDataWnd*>(this)->BaseDataWnd::list(); }
    ComboBox& takeCombo() { return takeCombo_; }
    PanelToolBar& upperBar() { return upperBar_; }
    PanelToolBar& lowerBar() { return lowerBar_; }
    const std::map<std::int32_t, CutListRow>& rows() const { return rows_; }
    const std::deque<std::int32_t>& pendingRedraws() const { return pending_; }
    bool redrawTimerRunning() const { return timerId_ != 0; }
    int lastArrangement() const { return lastArrangement_; }
    const QRect& largestExtent() const { return largestExtent_; }
    // The tile correction measured once per process (0 until measured).
    static QSize tileCorrection();
    // The two pattern brushes drawn under thumbnails, made for the view
    // background colour and the box size; rebuilt when either changes.
    static const QImage& checkerPattern();
    static const QImage& solidPattern();
    // The screen position of the last mouse message, for the close
    // command's row under the pointer (tests set it).
    static QPoint (*cursorPos)();
    // Where the built cels and the paths for the motion checker leave this
    // window: the cut pane sets the first to the application's build start,
    // the main frame the second to the checker pane's open; tests read what
    // arrives.
    static std::function<void(bool update, const CellData& cels)> handOverBuild;
    static std::function<void(const std::vector<fos::wpath_class>& paths)> handOverToChecker;

    const int takeComboWidth;
    const int roomForBothCombos;
    const int columnSpacing;

private:
    bool BuildRowText(CutListRow& row, QString& text, std::int32_t cel, const QFontMetrics* metrics);
    // measure's extent with each line's width remembered for the rows'
    // font: a rebuild mostly measures the same titles again, and measuring
    // is most of its own work.
    QRect measureRemembered(const QFontMetrics& metrics, const QString& text);
    void FitColumnWidth(const QRect& extent);
    void FitTileSize(const QRect& extent);
    void MakePatterns(const QSize& box);
    // The steps of UpdateLayout: the rows of an arrangement at the bars'
    // sizes, the list's view for a list layout, and the toolbar row's
    // combos kept at their own height.
    void BuildRows(CutBarsArrangement arrangement, QSize upper, QSize lower);
    // The bars' and combos' rows of an arrangement added to layout.
    void AddBarRows(RowLayout& layout, CutBarsArrangement arrangement, QSize upper, QSize lower);
    // The height the bars' rows take with the window width wide, whatever
    // width it was last laid out at (0: the rows it has now).
    int FixedHeightAt(int width) const;
    void ApplyListLayout(int listLayout);
    void KeepToolbarRowCombosHeight();
    // The height of one whole row of the list with its frames (0 while it
    // is empty): below it the list's row hides, as a strip of a row shows
    // nothing usable.
    int OneRowHeight() const;
    // The rows built and placed again when that height changed since they
    // were built (the first items, another tile size).
    void KeepListRowWhole();
    Selection selectionMap() const;
    std::vector<std::int32_t> selectedCels() const;
    bool hasImages() const;
    bool valid() const;

    CutData* model_;
    int lastLayout_ = -1;
    // A CutBarsArrangement; -1 before the first layout.
    int lastArrangement_ = -1;
    bool lastShowTake_ = false;
    // The OneRowHeight the rows were built with.
    int lastListLeast_ = -1;
    UINT_PTR timerId_ = 0;
    std::map<std::int32_t, CutListRow> rows_;
    // The model's listing the rows were built from (CutData::listing).
    std::uint64_t rowsListing_ = ~std::uint64_t(0);
    std::map<int, fos::wpath_class> folderItems_;
    std::map<int, fos::wpath_class> takeItems_;
    std::deque<std::int32_t> pending_;
    RowLayout layout_;
    QFont smallFont_;
    QFont mediumFont_;
    PanelToolBar upperBar_;
    PanelToolBar lowerBar_;
    ComboBox takeCombo_;
    CRect lastClient_;
    QRect largestExtent_;
    // The largest extent of the three state words in the rows' font.
    QRect stateWordsExtent_;
    QFont lineWidthFont_;
    QHash<QString, int> lineWidths_;
    QString updatingText_;
};

} // namespace Kestrova
