#include "pane/dockable/cut/cutdatawnd.h"

#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/draw/visual_manager.h"
#include "afx/res/resources.h"
#include "common/cut/cell_data.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dcheckerbrush.h"
#include "dialog/cut/cut_copy_cells_dlg.h"
#include "dialog/cut/cut_move_files_dlg.h"
#include "dialog/cut/cut_remove_files_dlg.h"
#include "dialog/cut/cut_rename_cells_dlg.h"
#include "document_view/tolmidocument.h"
#include "frame_window/icon_dll.h"
#include "frame_window/mainframe.h"
#include "lib/simd/image/class/image_argb32.h"
#include "main/celvane_app.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QToolBar>

#include <algorithm>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\cut\\cutdatawnd";
constexpr UINT selectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;
constexpr UINT bitmapOffset = 4096; // a toolbar's disabled strip: its number + 4096
ErrorSite site(int line) { return {sourceName, line, {}, {}}; }

int scaledX(double v) { return int(v * OS::dpiMulX() + 0.5); }

// The state texts, loaded on first use.
struct StateTexts {
    QString viewing, editing, checked, viewingMark, editingMark, checkedMark;
    static const StateTexts& get()
    {
        static const StateTexts texts{AfxLoadString(5898),        AfxLoadString(5894),
                                      AfxLoadString(5892),        u' ' + AfxLoadString(5899),
                                      u' ' + AfxLoadString(5895), u' ' + AfxLoadString(5893)};
        return texts;
    }
};
const QString lineBreak = QStringLiteral("\r\n");

// Process-wide values of the list: one user-interface thread.
struct ListShared {
    int textLayout = -1;
    bool celKind = false;
    std::uint32_t patternColour = 0xFF000000u;
    QSize patternSize;
    bool rebuilding = false;
    QImage checker;
    QImage solid;
    QSize tileCorrection{0, 0};
};
ListShared& shared()
{
    static ListShared s;
    return s;
}

// The rows map of the sort in progress.
const std::map<std::int32_t, CutListRow>* sortRows = nullptr;
int CompareRows(LPARAM a, LPARAM b, LPARAM order)
{
    if (!sortRows)
        return 0;
    const auto ra = sortRows->find(std::int32_t(a));
    const auto rb = sortRows->find(std::int32_t(b));
    if (ra == sortRows->end() || rb == sortRows->end())
        return 0;
    return CompareCutRows(&ra->second, &rb->second, int(order));
}

// The view background colour (red in the low byte): white without a
// colour setting.
std::uint32_t viewBackground()
{
    const SIMD::Bgr24u stored = Property::theProp.toolOptions.bg.get();
    if (!stored.isColor())
        return 0xFFFFFFu;
    return std::uint32_t(stored.red()) | std::uint32_t(stored.green()) << 8 | std::uint32_t(stored.blue()) << 16;
}
QColor toQColor(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// The rows are painted whole by the window; the tile is the grid cell.
class CutRowDelegate : public QStyledItemDelegate {
public:
    CutRowDelegate(CutDataWnd& wnd, QListView* view) : QStyledItemDelegate(view), wnd_(wnd), view_(view) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize grid = view_->gridSize();
        return grid.isValid() ? grid : QStyledItemDelegate::sizeHint(option, index);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const bool drawn =
            wnd_.DrawRow(*painter, option.rect, index.data(Qt::UserRole).toInt(),
                         option.state.testFlag(QStyle::State_MouseOver), !option.state.testFlag(QStyle::State_Enabled));
        painter->restore();
        if (!drawn)
            QStyledItemDelegate::paint(painter, option, index);
    }

private:
    CutDataWnd& wnd_;
    QListView* view_;
};

// Paints the window's background before its children: the toolbar row's
// strips behind the combos that share it.
class BackgroundPainter : public QObject {
public:
    BackgroundPainter(CutDataWnd& wnd, QObject* parent) : QObject(parent), wnd_(wnd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            QPainter painter(static_cast<QWidget*>(watched));
            RunInErrorLadderBox(site(__LINE__), [&] { wnd_.OnEraseBkgnd(painter); });
        }
        return false;
    }

private:
    CutDataWnd& wnd_;
};

// The extent of a text drawn line by line ("\r\n" breaks).
QRect measure(const QFontMetrics& metrics, const QString& text)
{
    const QStringList lines = text.split(lineBreak);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return QRect(0, 0, width, int(lines.size()) * metrics.height());
}
QRect widen(const QRect& a, const QRect& b)
{
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    return QRect(QPoint(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                 QPoint(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}
} // namespace

QPoint (*CutDataWnd::cursorPos)() = [] { return QCursor::pos(); };
std::function<void(bool, const CellData&)> CutDataWnd::handOverBuild;
std::function<void(const std::vector<fos::wpath_class>&)> CutDataWnd::handOverToChecker;

QString ComposeCutRowText(int layout, bool celKind, const QString& title, const QString& altTitle, bool open,
                          bool modified, bool checked)
{
    const StateTexts& t = StateTexts::get();
    const bool viewing = celKind || checked;
    if (layout == 0) {
        QString text = title;
        if (modified)
            text += u'*';
        if (open)
            text += lineBreak + (viewing ? t.viewing : t.editing);
        else if (checked)
            text += lineBreak + t.checked;
        return text;
    }
    QString text = altTitle;
    if (modified)
        text += u'*';
    const QString breakOrNot = layout == 2 ? lineBreak : QString();
    if (open)
        text += breakOrNot + (viewing ? t.viewingMark : t.editingMark);
    else if (checked)
        text += breakOrNot + t.checkedMark;
    return text;
}

int CutListArrangement(bool showTake, int roomForBoth, int takeWidth, int clientWidth, int upperWidth, int lowerWidth)
{
    const int free = clientWidth - upperWidth - lowerWidth;
    if (showTake) {
        if (roomForBoth < free)
            return 6;
        if (takeWidth < free)
            return 5;
        return lowerWidth < clientWidth - upperWidth ? 4 : 3;
    }
    if (roomForBoth - takeWidth < free)
        return 2;
    return lowerWidth < clientWidth - upperWidth ? 1 : 0;
}

int CompareCutRows(const CutListRow* a, const CutListRow* b, int sortOrder)
{
    if (!a || !b)
        return 0;
    switch (sortOrder) {
    case 0: return a->name.upper_compare(b->name);
    case 1: return b->name.upper_compare(a->name);
    case 2: return a->fileTime < b->fileTime ? -1 : a->fileTime > b->fileTime ? 1 : 0;
    case 3: return a->fileTime > b->fileTime ? -1 : a->fileTime < b->fileTime ? 1 : 0;
    default: return 0;
    }
}

CutDataWnd::CutDataWnd(CutData* model)
    : BaseDataWnd(false), takeComboWidth(OS::Font::g_panelPoint * 80 / 9), roomForBothCombos(scaledX(238)),
      columnSpacing(scaledX(4)), model_(model), layout_(this), upperBar_(416, 416 + bitmapOffset, idUpperBar, 352),
      lowerBar_(417, 417 + bitmapOffset, idLowerBar, 0)
{
}

CutDataWnd::~CutDataWnd() = default;

QSize CutDataWnd::tileCorrection() { return shared().tileCorrection; }
const QImage& CutDataWnd::checkerPattern() { return shared().checker; }
const QImage& CutDataWnd::solidPattern() { return shared().solid; }

bool CutDataWnd::valid() const { return model_ && model_->cutPath && model_->cutPath->isValid(); }
bool CutDataWnd::hasImages() const { return valid() && !model_->IsEmpty(); }

bool CutDataWnd::Create(CWnd* parent)
{
    return BaseDataWnd::Create(parent, QStringLiteral("CutDataWnd"), idFolderCombo, idList, idWindow);
}

int CutDataWnd::OnCreate(CREATESTRUCT* cs)
{
    if (BaseDataWnd::OnCreate(cs) == -1)
        return -1;
    int result = -1;
    RunInErrorLadderBox(site(__LINE__), [&] {
        widget()->setFont(OS::Font::g_panel);
        const QString face = QString::fromStdWString(OS::Font::g_regularName);
        const int medium = std::max(OS::Font::g_panelPoint - 1, 6);
        mediumFont_ = QFont(face, medium);
        smallFont_ = QFont(face, std::max(medium - 1, 6));
        if (!upperBar_.Create(this) || !lowerBar_.Create(this))
            return;
        if (!takeCombo_.Create(this, idTakeCombo, false))
            return;
        takeCombo_.widget()->setFont(OS::Font::g_panel);
        takeCombo_.ShowWindow(false);
        if (model_ && model_->thumbnail.Create(this) == 0)
            return;
        ListCtrl& l = list();
        l.SetView(LV_VIEW_TILE);
        if (auto* v = qobject_cast<QListView*>(l.view())) {
            v->setItemDelegate(new CutRowDelegate(*this, v));
            v->setMouseTracking(true);
            v->setMovement(QListView::Static);
            v->setUniformItemSizes(true);
        }
        for (CWnd* p = GetParent(); p; p = p->GetParent())
            if (auto* pane = dynamic_cast<PanelBase*>(p)) {
                l.SetOwner(pane);
                break;
            }
        widget()->installEventFilter(new BackgroundPainter(*this, widget()));
        updatingText_ = AfxLoadString(5917);
        result = 0;
    });
    return result;
}

void CutDataWnd::OnDestroy()
{
    StopRedrawTimer();
    if (model_)
        model_->thumbnail.DestroyWindow();
    upperBar_.DestroyWindow();
    lowerBar_.DestroyWindow();
    BaseDataWnd::OnDestroy();
}

void CutDataWnd::OnSize(UINT type, int cx, int cy)
{
    BaseDataWnd::OnSize(type, cx, cy);
    if (widget())
        UpdateLayout();
}

// ---- model and drawing ----

void CutDataWnd::Refresh(const Selection& selection)
{
    UpdateLayout();
    FillFolderCombo();
    FillTakeCombo();
    RebuildList(selection, selectedAndFocused);
}

bool CutDataWnd::BuildRowText(CutListRow& row, QString& text, const CutData::ImageEntry& entry, bool checked,
                              const QFontMetrics* metrics)
{
    bool changed = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        const bool open = theApp.FindOpenDocument(entry.path) != nullptr;
        const bool modified = open && theApp.IsFileModified(entry.path);
        const std::int64_t time = fos::last_write_time(entry.path);
        if (!row.text.isEmpty() && row.open == open && row.modified == modified && row.checked == checked &&
            row.fileTime == time)
            return;
        row.name = entry.fileName;
        row.open = open;
        row.modified = modified;
        row.checked = checked;
        row.fileTime = time;
        row.textExtent = QRect();
        const ListShared& s = shared();
        row.text = ComposeCutRowText(s.textLayout, s.celKind, entry.title, entry.altTitle, open, modified, checked);
        if (metrics) {
            if (s.textLayout == 0) {
                // The title line, widened to hold the longest state word
                // (measured once per rebuild).
                const QRect& words = stateWordsExtent_;
                const int end = row.text.indexOf(lineBreak);
                row.textExtent = measureRemembered(*metrics, end < 0 ? row.text : row.text.left(end));
                row.textExtent.setWidth(std::max(row.textExtent.width(), words.width()));
                row.textExtent.setHeight(row.textExtent.height() + words.height());
            } else {
                row.textExtent = measureRemembered(*metrics, row.text);
            }
        }
        text = row.text;
        changed = true;
    });
    return changed;
}

QRect CutDataWnd::measureRemembered(const QFontMetrics& metrics, const QString& text)
{
    // Bounded, so cuts of ever new names do not grow it without end.
    constexpr qsizetype widthLimit = 1 << 16;
    const QStringList lines = text.split(lineBreak);
    int width = 0;
    for (const QString& line : lines) {
        auto found = lineWidths_.constFind(line);
        if (found == lineWidths_.constEnd()) {
            if (lineWidths_.size() >= widthLimit)
                lineWidths_.clear();
            found = lineWidths_.insert(line, metrics.horizontalAdvance(line));
        }
        width = std::max(width, found.value());
    }
    return QRect(0, 0, width, int(lines.size()) * metrics.height());
}

void CutDataWnd::RebuildList(const Selection& selection, UINT stateMask)
{
    ListCtrl& l = list();
    if (!l.widget() || !model_)
        return;
    StopRedrawTimer();
    pending_.clear();
    l.suppressPaint = true;
    ListShared& s = shared();
    s.celKind = model_->section->imageKind.get() == 2;
    s.textLayout = model_->section->listLayout.get();
    QAbstractItemView* v = l.view();
    l.widget()->setUpdatesEnabled(false);
    const int scroll =
        v ? (s.textLayout == 2 ? v->horizontalScrollBar()->value() : v->verticalScrollBar()->value()) : 0;
    RunInErrorLadderBox(site(__LINE__), [&] {
        const int size = model_->section->thumbnailSize.get();
        QFont font = size == 0 ? smallFont_ : size == 1 ? mediumFont_ : OS::Font::g_panel;
        l.widget()->setFont(font);
        if (v)
            v->setFont(font);
        rows_.clear();
        ListItems items;
        QRect largest;
        // Measured in the font as the list resolves it, the one rows are drawn in.
        const QFontMetrics metrics(v ? v->font() : l.widget()->font());
        if (const QFont& resolved = v ? v->font() : l.widget()->font(); resolved != lineWidthFont_) {
            lineWidthFont_ = resolved;
            lineWidths_.clear();
        }
        stateWordsExtent_ = QRect();
        const StateTexts& t = StateTexts::get();
        for (const QString* w : {&t.viewing, &t.editing, &t.checked})
            stateWordsExtent_ = widen(stateWordsExtent_, measure(metrics, *w));
        RunInErrorLadderBox(site(__LINE__), [&] {
            for (std::int32_t i = 0; i < model_->ImageCount(); ++i) {
                CutListRow row;
                QString text;
                BuildRowText(row, text, model_->GetImage(i), model_->IsChecked(i), &metrics);
                largest = widen(largest, row.textExtent);
                rows_.emplace(i, row);
                const int at = items.insert(i, row.text, i);
                items.at(at).data = i;
                const auto found = selection.find(i);
                items.setState(at, found == selection.end() ? 0 : found->second, stateMask);
            }
        });
        l.ReplaceItems(std::move(items));
        if (l.GetItemCount() > 0) {
            if (s.textLayout == 2)
                FitColumnWidth(largest);
            else
                FitTileSize(largest);
            largestExtent_ = largest;
        }
        SortList();
    });
    l.widget()->setUpdatesEnabled(true);
    if (v) {
        // The rows keep their place on the screen.
        (s.textLayout == 2 ? v->horizontalScrollBar() : v->verticalScrollBar())->setValue(scroll);
    }
    l.suppressPaint = false;
    l.Invalidate(true);
}

void CutDataWnd::FitColumnWidth(const QRect& extent)
{
    ListCtrl& l = list();
    if (l.GetItemCount() > 0)
        l.EnsureVisible(0, true);
    const SIMD::Size cell = model_->GetCellSize();
    l.SetTileSize(QSize(columnSpacing + cell.width() + extent.width(), std::max(cell.height(), extent.height())));
}

void CutDataWnd::FitTileSize(const QRect& extent)
{
    ListCtrl& l = list();
    ListShared& s = shared();
    const SIMD::Size cell = model_->GetCellSize();
    QSize tile(cell.width() + s.tileCorrection.width(), cell.height() + s.tileCorrection.height());
    const SIMD::Size& thumb = model_->thumbnail.sizes()[std::size_t(model_->section->thumbnailSize.get())];
    if (s.textLayout == 1)
        tile.setHeight(extent.height() + columnSpacing + thumb.height());
    else
        tile.setWidth(extent.width() + columnSpacing + tile.width());
    l.SetTileSize(tile);
    if (s.tileCorrection.width() == 0) {
        s.tileCorrection = l.TileCorrection();
        if (!s.tileCorrection.isNull())
            l.SetTileSize(tile + s.tileCorrection);
    }
}

void CutDataWnd::SortList()
{
    if (!model_)
        return;
    sortRows = &rows_;
    list().SortItems(&CompareRows, LPARAM(model_->section->sortOrder.get()));
    sortRows = nullptr;
}

void CutDataWnd::UpdateRowStates(const Selection& states, UINT stateMask)
{
    ListCtrl& l = list();
    if (!model_ || !l.widget())
        return;
    l.suppressPaint = true;
    RunInErrorLadderBox(site(__LINE__), [&] {
        std::vector<int> gone;
        for (int i = 0; i < l.GetItemCount(); ++i) {
            const auto cel = std::int32_t(l.GetItemData(i));
            if (cel < 0 || cel >= model_->ImageCount()) {
                gone.push_back(i);
                continue;
            }
            const auto row = rows_.find(cel);
            if (row == rows_.end())
                continue;
            QString text;
            if (BuildRowText(row->second, text, model_->GetImage(cel), model_->IsChecked(cel), nullptr))
                l.SetItemText(i, 0, text);
            if (const auto found = states.find(cel); found != states.end()) {
                const UINT wanted = found->second & stateMask;
                if (l.GetItemState(i, stateMask) != wanted)
                    l.SetItemState(i, wanted, stateMask);
            }
        }
        // From the end, so the noted indices stay right.
        std::reverse(gone.begin(), gone.end());
        l.DeleteItems(gone);
    });
    l.suppressPaint = false;
    l.Invalidate(true);
}

void CutDataWnd::RefreshRowStates() { UpdateRowStates(selectionMap(), selectedAndFocused); }

void CutDataWnd::SelectFile(const fos::wpath_class& fileName)
{
    if (!model_ || !model_->HasImageNamed(fileName))
        return;
    RunInErrorLadderBox(site(__LINE__), [&] {
        const std::int32_t cel = model_->PositionOf(fileName);
        ListCtrl& l = list();
        for (int i = 0; i < l.GetItemCount(); ++i) {
            if (std::int32_t(l.GetItemData(i)) != cel) {
                l.SetItemState(i, 0, LVIS_SELECTED);
                continue;
            }
            if (const auto row = rows_.find(cel); row != rows_.end() && cel < model_->ImageCount()) {
                QString text;
                if (BuildRowText(row->second, text, model_->GetImage(cel), model_->IsChecked(cel), nullptr))
                    l.SetItemText(i, 0, text);
            }
            l.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
            l.EnsureVisible(i, false);
        }
    });
}

void CutDataWnd::SetImageKind(int kind)
{
    if (!model_ || model_->section->imageKind.get() == kind)
        return;
    model_->SetImageKind(kind);
    Refresh({});
}

bool CutDataWnd::Reload()
{
    if (!model_)
        return false;
    const fos::wpath_class before = model_->section->currentSubFolder.get();
    CutData::Marks marks;
    for (const auto& [cel, state] : selectionMap())
        marks.emplace(cel, std::int32_t(state));
    if (!model_->RefreshKeepingMarks(marks))
        return false;
    // Folders compare exactly, as the model's keys do.
    if (model_->section->currentSubFolder.get() != before) {
        Refresh({});
    } else {
        Selection kept;
        for (const auto& [cel, state] : marks)
            kept.emplace(cel, UINT(state));
        Refresh(kept);
    }
    return true;
}

void CutDataWnd::SaveScrollPos()
{
    if (QAbstractItemView* v = list().view(); v && model_)
        model_->StoreScrollPos(v->verticalScrollBar()->value());
}

void CutDataWnd::RestoreScrollPos()
{
    if (QAbstractItemView* v = list().view(); v && model_)
        v->verticalScrollBar()->setValue(model_->section->scrollPos.get());
}

void CutDataWnd::StartRedrawTimer()
{
    StopRedrawTimer();
    timerId_ = SetTimer(redrawTimer, redrawMs);
}

void CutDataWnd::StopRedrawTimer()
{
    if (timerId_)
        KillTimer(timerId_);
    timerId_ = 0;
}

void CutDataWnd::OnTimer(UINT_PTR id)
{
    if (id != redrawTimer) {
        BaseDataWnd::OnTimer(id);
        return;
    }
    RunInErrorLadderBox(site(__LINE__), [&] {
        const std::deque<std::int32_t> due = std::move(pending_);
        pending_.clear();
        StopRedrawTimer();
        ListCtrl& l = list();
        for (const std::int32_t cel : due)
            for (int i = 0; i < l.GetItemCount(); ++i)
                if (std::int32_t(l.GetItemData(i)) == cel) {
                    l.RedrawItems(i, i);
                    break;
                }
    });
}

void CutDataWnd::MakePatterns(const QSize& box)
{
    ListShared& s = shared();
    const std::uint32_t colour = viewBackground();
    if (!s.rebuilding && !s.checker.isNull() && !s.solid.isNull() && s.patternColour == colour && s.patternSize == box)
        return;
    s.rebuilding = true;
    s.checker = QImage();
    s.solid = QImage();
    ColorPair pair{};
    DeriveShadeColorsRGB(pair, std::uint8_t(colour & 0xFF), std::uint8_t((colour >> 8) & 0xFF),
                         std::uint8_t((colour >> 16) & 0xFF), 80);
    std::uint32_t first = 0, second = 0;
    PremultiplyColorPair(pair, first, second, true);
    // 16 x 16 tiles of premultiplied pixels, laid as brushes over the box.
    auto tileOf = [](auto paint) {
        QImage tile(16, 16, QImage::Format_ARGB32_Premultiplied);
        SIMD::Raster::ImageARGB32 pixels(tile.bits(), tile.bits() + tile.sizeInBytes(), int(tile.bytesPerLine()),
                                         SIMD::Size(16, 16), false);
        paint(pixels);
        return tile;
    };
    auto patternOf = [&](const QImage& tile) {
        QImage pattern(box, QImage::Format_ARGB32_Premultiplied);
        pattern.fill(Qt::transparent);
        QPainter p(&pattern);
        p.fillRect(pattern.rect(), QBrush(tile));
        return pattern;
    };
    s.solid = patternOf(tileOf([&](SIMD::Raster::ImageARGB32& px) { px.source().fill(first); }));
    s.checker = patternOf(tileOf([&](SIMD::Raster::ImageARGB32& px) { px.fillCheckerSerial(first, second, 8); }));
    if (!s.checker.isNull() && !s.solid.isNull()) {
        s.patternColour = colour;
        s.patternSize = box;
        s.rebuilding = false;
    }
}

bool CutDataWnd::DrawRow(QPainter& painter, const QRect& rect, int item, bool hot, bool disabled)
{
    if (!valid() || rect.isEmpty())
        return false;
    ListCtrl& l = list();
    const auto cel = std::int32_t(l.GetItemData(item));
    if (cel < 0 || cel >= model_->ImageCount())
        return false;
    bool drawn = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        const CutData::ImageEntry& entry = model_->GetImage(cel);
        QAbstractItemView* v = l.view();
        QWidget* w = v ? v->viewport() : l.widget();
        const QPalette& pal = w->palette();
        const bool selected = l.GetItemState(item, LVIS_SELECTED) != 0;
        const bool focus = l.GetItemState(item, LVIS_FOCUSED) != 0;
        const bool themed = ThemedListItems();
        const int layout = model_->section->listLayout.get();
        const SIMD::Size& size = model_->thumbnail.sizes()[std::size_t(model_->section->thumbnailSize.get())];
        const QRect box(rect.left() + model_->thumbMargin.width(), rect.top() + model_->thumbMargin.height(),
                        size.width(), size.height());
        const ListItemState state = ListItemStateOf(disabled, hot, selected, v && v->hasFocus());
        // Background: in the theme the item panel of the row's state.
        if (themed) {
            DrawListItemState(painter, rect, state, selected, w);
        } else {
            if (selected)
                painter.fillRect(rect, pal.highlight());
            painter.setPen(pal.text().color());
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
        // Thumbnail over its backdrop.
        std::int64_t time = 0;
        const CImage* image = model_->GetThumbnailImage(cel, time);
        bool current = image && !image->IsNull() && time == fos::last_write_time(entry.path);
        if (image && !image->IsNull()) {
            const QImage& picture = image->image();
            const QRect at(box.left() + (box.width() - picture.width()) / 2,
                           box.top() + (box.height() - picture.height()) / 2, picture.width(), picture.height());
            if (pal.base().color() != Qt::white && !selected)
                painter.fillRect(at, Qt::white);
            MakePatterns(box.size());
            const QImage& pattern = model_->section->imageKind.get() != 0 ? shared().checker : shared().solid;
            if (!pattern.isNull())
                painter.drawImage(at.topLeft(), pattern, QRect(QPoint(0, 0), at.size()));
            else
                painter.fillRect(at, toQColor(viewBackground()));
            painter.drawImage(at.topLeft(), picture);
        }
        if (!current) {
            painter.setPen(toQColor(viewBackground()));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            // A file that could not be made into a thumbnail waits for a
            // new write time instead of asking again every half second.
            if (!model_->thumbnail.HasFailed(entry.path)) {
                model_->StartThumbnails();
                pending_.push_back(cel);
                StartRedrawTimer();
                painter.setFont(smallFont_);
                const QFontMetrics fm(smallFont_);
                QStringList lines = updatingText_.split(u'\n');
                for (QString& line : lines)
                    line = fm.elidedText(line, Qt::ElideRight, box.width());
                const QString text = lines.join(u'\n');
                const QRect need = fm.boundingRect(box, Qt::AlignHCenter | Qt::AlignTop, text);
                const QRect textRect(box.left(), box.top() + (box.height() - need.height()) / 2, box.width(),
                                     need.height());
                painter.fillRect(textRect.intersected(box), pal.base());
                painter.setPen(pal.text().color());
                painter.drawText(textRect.intersected(box), Qt::AlignHCenter | Qt::AlignTop, text);
            }
        }
        // Label beside (layouts 0 and 2) or under (layout 1) the thumbnail.
        QRect label = rect;
        if (layout == 1)
            label.setTop(rect.top() + size.height());
        else
            label.setLeft(rect.left() + size.width());
        QString text = l.GetItemText(item, 0);
        text.replace(lineBreak, QStringLiteral("\n"));
        const QFont font = v ? v->font() : l.widget()->font();
        painter.setFont(font);
        const QFontMetrics fm(font);
        QStringList lines = text.split(u'\n');
        for (QString& line : lines)
            line = fm.elidedText(line, Qt::ElideRight, label.width());
        text = lines.join(u'\n');
        const QRect need = fm.boundingRect(label, Qt::AlignHCenter | Qt::AlignTop, text);
        if (!need.isEmpty()) {
            const QRect centred(label.left(), label.top() + (label.height() - need.height()) / 2, label.width(),
                                need.height());
            painter.setPen(ListItemTextColor(state, selected, pal));
            painter.drawText(centred, Qt::AlignHCenter | Qt::AlignTop, text);
        }
        if (focus) {
            QStyleOptionFocusRect frame;
            frame.rect = rect;
            frame.palette = pal;
            w->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, w);
        }
        drawn = true;
    });
    return drawn;
}

// ---- frame ----

void CutDataWnd::UpdateLayout()
{
    if (!valid() || !upperBar_.toolBar() || !lowerBar_.toolBar())
        return;
    RunInErrorLadderBox(site(__LINE__), [&] {
        const CRect client = RowLayout::clientRectOf(*this);
        if (client.IsRectEmpty())
            return;
        const QSize u = upperBar_.toolBar()->sizeHint();
        const QSize lo = lowerBar_.toolBar()->sizeHint();
        const bool showTake = model_->takeGroups.size() > 2;
        const int arrangement =
            CutListArrangement(showTake, roomForBothCombos, takeComboWidth, client.Width(), u.width(), lo.width());
        const int listLayout = model_->section->listLayout.get();
        const bool relayout = layout_.rowCount() == 0 || showTake != lastShowTake_ || listLayout != lastLayout_ ||
                              arrangement != lastArrangement_;
        if (client == lastClient_ && !relayout)
            return;
        const bool widthChanged = client.Width() != lastClient_.Width();
        lastClient_ = client;
        lastShowTake_ = showTake;
        lastLayout_ = listLayout;
        lastArrangement_ = arrangement;
        if (relayout) {
            const int c = combo().widget()->sizeHint().height();
            combo().ShowWindow(true);
            lowerBar_.ShowWindow(true);
            list().ShowWindow(true);
            layout_.Clear();
            takeCombo_.ShowWindow(arrangement >= 3);
            auto one = [&](CWnd* wnd, std::uint32_t edge, int height) {
                LayoutRow row;
                row.windows = {wnd};
                row.edge = edge;
                row.height = height;
                layout_.AddRow(row);
            };
            auto several = [&](std::array<CWnd*, 5> windows, std::uint32_t stretch, int height,
                               std::array<std::int32_t, 4> widths) {
                LayoutRow row;
                row.windows = windows;
                row.stretch = stretch;
                row.height = height;
                row.widths = widths;
                layout_.AddRow(row);
            };
            const int t = takeComboWidth;
            switch (arrangement) {
            case 0:
                one(&upperBar_, LayoutRow::Top, u.height());
                one(&lowerBar_, LayoutRow::Bottom, lo.height());
                one(&combo(), LayoutRow::Top, c);
                break;
            case 1:
                several({&upperBar_, &lowerBar_}, 5, u.height(), {u.width()});
                one(&combo(), LayoutRow::Top, c);
                break;
            case 2: several({&upperBar_, &lowerBar_, &combo()}, 3, u.height(), {u.width(), lo.width()}); break;
            case 3:
                one(&upperBar_, LayoutRow::Top, u.height());
                one(&lowerBar_, LayoutRow::Bottom, lo.height());
                several({&takeCombo_, &combo()}, 5, c, {t});
                break;
            case 4:
                several({&upperBar_, &lowerBar_}, 5, u.height(), {u.width()});
                several({&takeCombo_, &combo()}, 5, c, {t});
                break;
            case 5:
                several({&upperBar_, &lowerBar_, &takeCombo_}, 3, u.height(), {u.width(), lo.width()});
                one(&combo(), LayoutRow::Top, c);
                break;
            default:
                several({&upperBar_, &lowerBar_, &takeCombo_, &combo()}, 3, u.height(), {u.width(), lo.width(), t});
                break;
            }
            one(&list(), LayoutRow::Fill, 0);
            list().SetView(listLayout == 2 ? LV_VIEW_LIST : LV_VIEW_TILE);
            if (auto* v = qobject_cast<QListView*>(list().view())) {
                // Layout 2 fills columns and scrolls sideways.
                v->setFlow(listLayout == 2 ? QListView::TopToBottom : QListView::LeftToRight);
                v->setWrapping(true);
                v->setResizeMode(QListView::Adjust);
            }
        }
        layout_.SetRect(client);
        // A combo in the toolbar row keeps its own height at the row's top;
        // the row's background shows below it.
        for (ComboBox* c : toolbarRowCombos())
            if (QWidget* w = c->widget(); w && w->height() > w->sizeHint().height())
                w->resize(w->width(), w->sizeHint().height());
        if (relayout || widthChanged)
            RebuildList(selectionMap(), selectedAndFocused);
    });
}

std::vector<ComboBox*> CutDataWnd::toolbarRowCombos()
{
    switch (lastArrangement_) {
    case 2: return {&combo()};
    case 5: return {&takeCombo_};
    case 6: return {&takeCombo_, &combo()};
    default: return {};
    }
}

bool CutDataWnd::OnEraseBkgnd(QPainter& painter)
{
    // The toolbars fill the bar background in every look, so the classic
    // looks get the strips too; a high-contrast scheme keeps the window's.
    QToolBar* bar = upperBar_.toolBar();
    if (!bar || Property::frameSettings().highContrastScheme.get() != 0)
        return true;
    // The combos' strips as high as the toolbar, so the row looks
    // continuous behind them.
    const int height = bar->sizeHint().height();
    for (ComboBox* c : toolbarRowCombos()) {
        const QWidget* w = c->widget();
        if (!w || !w->isVisibleTo(widget()))
            continue;
        const QRect strip(w->geometry().topLeft(), QSize(w->width(), height));
        CMFCVisualManager::GetInstance()->OnFillBarBackground(painter, bar, strip);
    }
    return true;
}

void CutDataWnd::FillFolderCombo()
{
    if (!model_)
        return;
    RunInErrorLadderBox(site(__LINE__), [&] {
        combo().ResetContent();
        folderItems_.clear();
        if ((model_->takeGroups.size() > 2) != lastShowTake_)
            UpdateLayout();
        auto group = model_->takeGroups.find(model_->section->currentGroup.get());
        if (group == model_->takeGroups.end()) {
            model_->section->currentGroup.set(fos::wpath_class());
            group = model_->takeGroups.find(fos::wpath_class());
        }
        if (group == model_->takeGroups.end())
            return;
        for (const fos::wpath_class& sub : group->second.dirs) {
            const int at = combo().AddString(sub.toQString() + QStringLiteral(" (") +
                                             QString::number(model_->GetFolderFileCount(sub)) + u')');
            folderItems_[at] = sub;
        }
        SelectCurrentFolder();
    });
}

void CutDataWnd::SelectCurrentFolder()
{
    const fos::wpath_class& current = model_->section->currentSubFolder.get();
    if (!model_->HasSubFolder(current))
        return;
    for (const auto& [index, sub] : folderItems_)
        if (sub == current) {
            combo().SetCurSel(index);
            return;
        }
}

void CutDataWnd::FillTakeCombo()
{
    if (!model_)
        return;
    RunInErrorLadderBox(site(__LINE__), [&] {
        takeCombo_.ResetContent();
        takeItems_.clear();
        for (const auto& [key, group] : model_->takeGroups) {
            const int at =
                takeCombo_.AddString(key.toQString() + QStringLiteral(" (") + QString::number(group.count) + u')');
            takeItems_[at] = key;
        }
        SelectCurrentTake();
    });
}

void CutDataWnd::SelectCurrentTake()
{
    const fos::wpath_class& current = model_->section->currentGroup.get();
    for (const auto& [index, key] : takeItems_)
        if (key == current) {
            takeCombo_.SetCurSel(index);
            return;
        }
}

void CutDataWnd::OnFolderSelChange()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        const auto found = folderItems_.find(combo().GetCurSel());
        if (found == folderItems_.end() || !model_ || found->second == model_->section->currentSubFolder.get())
            return;
        model_->section->currentSubFolder.set(found->second);
        model_->Refresh(false);
        if (list().GetItemCount() > 0)
            list().EnsureVisible(0, false);
        RebuildList({}, selectedAndFocused);
    });
}

void CutDataWnd::OnTakeSelChange()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        const auto found = takeItems_.find(takeCombo_.GetCurSel());
        if (found == takeItems_.end() || !model_ || found->second == model_->section->currentGroup.get())
            return;
        model_->SelectGroup(found->second);
        FillFolderCombo();
        if (list().GetItemCount() > 0)
            list().EnsureVisible(0, false);
        RebuildList({}, selectedAndFocused);
    });
}

bool CutDataWnd::ReloadToolbars(const IconDLL& icons)
{
    bool done = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        const bool upper = upperBar_.LoadButtons(icons);
        const bool lower = lowerBar_.LoadButtons(icons);
        if (!upper || !lower)
            return;
        layout_.Clear();
        UpdateLayout();
        done = true;
    });
    return done;
}

void CutDataWnd::ClearToolbarImages()
{
    upperBar_.ClearImages();
    lowerBar_.ClearImages();
}

int CutDataWnd::HelpHitTest(QPoint screenPoint) const
{
    auto* self = const_cast<CutDataWnd*>(this);
    const std::pair<CWnd*, UINT> children[] = {{&self->upperBar_, idUpperBar},
                                               {&self->lowerBar_, idLowerBar},
                                               {&self->takeCombo_, idTakeCombo},
                                               {&self->combo(), idFolderCombo},
                                               {&self->list(), idList}};
    for (const auto& [wnd, id] : children) {
        const QWidget* w = wnd->widget();
        if (w && w->isVisible() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(screenPoint))
            return int(0x10000 + id);
    }
    return 0;
}

bool CutDataWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = UINT(wParam & 0xFFFF);
    if (UINT(wParam >> 16) == CBN_SELCHANGE && (id == idFolderCombo || id == idTakeCombo)) {
        if (id == idFolderCombo)
            OnFolderSelChange();
        else
            OnTakeSelChange();
        return true;
    }
    return BaseDataWnd::OnCommand(wParam, lParam);
}

bool CutDataWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == idList && (header->code == NM_CLICK || header->code == NM_DBLCLK)) {
        if (header->code == NM_DBLCLK)
            RunInErrorLadderBox(site(__LINE__), [&] { OpenSelection(); });
        else
            OnListClick();
        *result = 0;
        return true;
    }
    return BaseDataWnd::OnNotify(wParam, lParam, result);
}

// ---- commands ----

CutDataWnd::Selection CutDataWnd::selectionMap() const { return list().GetItemsByState(LVIS_SELECTED); }
std::vector<std::int32_t> CutDataWnd::selectedCels() const { return list().GetSelectedItemData(); }

bool CutDataWnd::CanOpenSelection() const
{
    const std::vector<std::int32_t> cels = selectedCels();
    if (cels.empty() || !model_)
        return false;
    if (!Property::frameSettings().sdiMode.get())
        return true;
    if (cels.size() != 1)
        return false;
    MainFrame* frame = GetMainFrame();
    CMDIChildWndEx* child = frame ? frame->MDIGetActive() : nullptr;
    CDocument* active = child ? child->GetActiveDocument() : nullptr;
    if (!active)
        return true;
    if (cels[0] < 0 || cels[0] >= model_->ImageCount() || model_->GetImage(cels[0]).path.empty())
        return false;
    return dynamic_cast<CDocument*>(theApp.FindOpenDocument(model_->GetImage(cels[0]).path)) != active;
}

void CutDataWnd::OpenSelection()
{
    if (!CanOpenSelection())
        return;
    std::vector<fos::wpath_class> paths;
    if (!model_->GetImagePaths(selectedCels(), paths))
        return;
    const bool several = paths.size() >= 2;
    theApp.OpenImageFiles(std::move(paths));
    if (several)
        Refresh({});
}

void CutDataWnd::OnListClick()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (Property::theProp.mainSection.thumbnailDoubleClickOnly.get())
            return;
        ListCtrl& l = list();
        if (l.GetSelectedCount() != 1)
            return;
        const int selected = l.GetNextItem(-1, LVNI_SELECTED);
        if (selected >= 0 && l.GetNextItem(-1, LVNI_FOCUSED) == selected)
            OpenSelection();
    });
}

namespace {
// The cels a close works on: the selection, else the row under the pointer.
std::vector<std::int32_t> closeCels(const ListCtrl& l, std::vector<std::int32_t> selected, QPoint screen)
{
    if (!selected.empty())
        return selected;
    QAbstractItemView* v = l.view();
    if (!v)
        return {};
    const QModelIndex at = v->indexAt(v->viewport()->mapFromGlobal(screen));
    if (!at.isValid())
        return {};
    return {std::int32_t(l.GetItemData(at.data(Qt::UserRole).toInt()))};
}
} // namespace

bool CutDataWnd::CanCloseSelection() const
{
    if (!model_)
        return false;
    for (const std::int32_t cel : closeCels(list(), selectedCels(), cursorPos()))
        if (cel >= 0 && cel < model_->ImageCount() && !model_->GetImage(cel).path.empty() &&
            theApp.FindOpenDocument(model_->GetImage(cel).path))
            return true;
    return false;
}

void CutDataWnd::CloseSelection()
{
    if (!CanCloseSelection())
        return;
    std::vector<fos::wpath_class> paths;
    if (model_->GetImagePaths(closeCels(list(), selectedCels(), cursorPos()), paths))
        theApp.CloseDocumentsOfFiles(paths);
}

bool CutDataWnd::AnyOpenOrMissing(const std::vector<std::int32_t>& cels) const
{
    return std::any_of(cels.begin(), cels.end(), [&](std::int32_t cel) {
        return cel < 0 || cel >= model_->ImageCount() || theApp.FindOpenDocument(model_->GetImage(cel).path);
    });
}

void CutDataWnd::BuildSelection(bool update)
{
    if (!model_ || !model_->IsUsable())
        return;
    CellData cels(model_->cutPath->dir());
    for (const std::int32_t cel : selectedCels())
        if (cel >= 0 && cel < model_->ImageCount())
            cels.add(model_->GetImage(cel).path);
    if (cels.empty())
        return;
    // Hand-over to the batch runner's build start (update flag, the cels,
    // no further flags), set by the cut pane.
    if (handOverBuild)
        handOverBuild(update, cels);
}

void CutDataWnd::SendToChecker()
{
    if (!hasImages())
        return;
    ListCtrl& l = list();
    if (l.GetSelectedCount() < 2)
        l.SelectAll();
    if (l.GetSelectedCount() < 2)
        return;
    std::vector<fos::wpath_class> paths;
    if (!model_->GetImagePaths(selectedCels(), paths))
        return;
    // Hand-over to the motion checker pane's open call, set by the main
    // frame.
    if (handOverToChecker)
        handOverToChecker(paths);
}

void CutDataWnd::SetChecked(bool readOnly)
{
    if (!model_->IsLatestTakeFolder()) {
        ShowMessageBox(5902, 0);
        return;
    }
    if (!model_->IsUsable())
        return;
    const Selection map = selectionMap();
    CutData::Marks marks;
    for (const auto& [cel, state] : map)
        marks.emplace(cel, std::int32_t(state));
    if (model_->SetCheckedForSelection(marks, readOnly))
        UpdateRowStates(map, selectedAndFocused);
}

void CutDataWnd::DeleteSelection()
{
    if (!model_->IsLatestTakeFolder()) {
        ShowMessageBox(5902, 0);
        return;
    }
    if (!model_->IsUsable())
        return;
    std::set<std::int32_t> positions;
    for (const auto& [cel, state] : selectionMap())
        positions.insert(cel);
    if (model_->DeleteImages(positions))
        Refresh({});
}

void CutDataWnd::RunCelDialog(UINT id)
{
    CWnd* parent = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
    CutPath* cut = model_->cutPath;
    switch (id) {
    case 33063: {
        CutRenameCellsDlg dlg(cut, parent);
        MovePlan plan;
        if (dlg.DoModal() == IDOK && dlg.GetRenamePlan(plan))
            model_->MoveFiles(plan);
        break;
    }
    case 33064: {
        CutMoveFilesDlg dlg(cut->dir(), parent);
        MovePlan plan;
        if (dlg.DoModal() == IDOK && dlg.GetMovePlan(plan))
            model_->MoveFiles(plan);
        break;
    }
    case 33065: {
        CutCopyCellsDlg dlg(cut, parent);
        MovePlan plan;
        if (dlg.DoModal() == IDOK && dlg.GetCopyPlan(plan))
            model_->CopyFiles(plan);
        break;
    }
    case 33066: {
        CutRemoveFilesDlg dlg(cut, parent);
        std::set<fos::wpath_class> files;
        if (dlg.DoModal() == IDOK && dlg.GetCheckedFiles(files))
            model_->DeleteFiles(files);
        break;
    }
    default: break;
    }
}

void CutDataWnd::OnCommandId(UINT id)
{
    if (!model_)
        return;
    auto& section = *model_->section;
    // Building all cels and the refresh report their own failures.
    if (id == 33074 || id == 33075) {
        if (model_->IsUsable() && handOverBuild)
            handOverBuild(id == 33075, CellData(model_->cutPath->dir()));
        return;
    }
    if (id == 33095) {
        if (valid())
            theApp.NotifyCutFilesChanged();
        return;
    }
    RunInErrorLadderBox(site(__LINE__), [&] {
        switch (id) {
        case 33057: OpenSelection(); break;
        case 33058: CloseSelection(); break;
        case 33062: SendToChecker(); break;
        case 33072:
        case 33073: BuildSelection(id == 33073); break;
        case 33076:
            if (model_->DeleteAllCelImages())
                Refresh({});
            break;
        case 33059:
        case 33060: SetChecked(id == 33059); break;
        case 33067:
        case 33068:
            list().SelectAll();
            SetChecked(id == 33067);
            break;
        case 33069:
        case 33070:
            if (model_->IsUsable() && model_->cutPath->setReadOnlyAll(id == 33069))
                RefreshRowStates();
            break;
        case 33061: DeleteSelection(); break;
        case 33063:
        case 33064:
        case 33065:
        case 33066:
            if (valid())
                RunCelDialog(id);
            break;
        case 33088:
        case 33089:
        case 33090:
            if (section.listLayout.get() != int(id - 33088)) {
                section.listLayout.set(int(id - 33088));
                UpdateLayout();
            }
            break;
        case 33091:
        case 33092:
        case 33093:
        case 33094: {
            const int bit = id == 33091 || id == 33092 ? 2 : 1;
            const bool set = id == 33092 || id == 33094;
            const int order = set ? section.sortOrder.get() | bit : section.sortOrder.get() & ~bit;
            if (order != section.sortOrder.get()) {
                section.sortOrder.set(order);
                SortList();
            }
            break;
        }
        default:
            if (id >= 33104 && id <= 33108 && model_->SetThumbnailSize(int(id - 33104)))
                RebuildList(selectionMap(), selectedAndFocused);
            break;
        }
    });
}

void CutDataWnd::OnUpdateCommandId(CCmdUI* ui)
{
    if (!model_)
        return;
    const UINT id = ui->m_nID;
    const auto& section = *model_->section;
    const bool usable = model_->IsUsable();
    const ListCtrl& l = list();
    const int selected = l.GetSelectedCount();
    auto cels = [&] { return selectedCels(); };
    bool enable = false;
    int radio = -1;
    switch (id) {
    case 33057: enable = CanOpenSelection(); break;
    case 33058: enable = CanCloseSelection(); break;
    case 33062: enable = hasImages(); break;
    case 33072:
    case 33073: enable = usable && selected > 0; break;
    case 33074:
    case 33075: enable = usable; break;
    case 33076: enable = usable && model_->hasCelFiles; break;
    case 33059: enable = usable && !AnyOpenOrMissing(cels()) && model_->AnyUnchecked(cels()); break;
    case 33060: enable = usable && !AnyOpenOrMissing(cels()) && model_->AnyChecked(cels()); break;
    case 33067:
    case 33068:
        enable = l.GetItemCount() > 0 && selected < l.GetItemCount() && model_->HasClosedImageNotInState(id == 33067);
        break;
    case 33069:
    case 33070: enable = usable && model_->cutPath->chkReadOnlyAll(id == 33069); break;
    case 33061: enable = usable && selected > 0 && !AnyOpenOrMissing(cels()); break;
    case 33063:
    case 33064:
    case 33065:
    case 33066:
    case 33095: enable = valid(); break;
    case 33088:
    case 33089:
    case 33090:
        enable = true;
        radio = section.listLayout.get() == int(id - 33088);
        break;
    case 33091:
    case 33092:
        enable = true;
        radio = ((section.sortOrder.get() & 2) != 0) == (id == 33092);
        break;
    case 33093:
    case 33094:
        enable = true;
        radio = ((section.sortOrder.get() & 1) != 0) == (id == 33094);
        break;
    default:
        if (id >= 33104 && id <= 33108) {
            enable = true;
            radio = section.thumbnailSize.get() == int(id - 33104);
        }
        break;
    }
    ui->Enable(enable);
    if (radio >= 0)
        ui->SetRadio(radio == 1);
}

const MessageMap* CutDataWnd::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommandRange<&CutDataWnd::OnCommandId>(33057, 33070),
        onCommandRange<&CutDataWnd::OnCommandId>(33072, 33076),
        onCommandRange<&CutDataWnd::OnCommandId>(33088, 33095),
        onCommandRange<&CutDataWnd::OnCommandId>(33104, 33108),
        onUpdateRange<&CutDataWnd::OnUpdateCommandId>(33057, 33070),
        onUpdateRange<&CutDataWnd::OnUpdateCommandId>(33072, 33076),
        onUpdateRange<&CutDataWnd::OnUpdateCommandId>(33088, 33095),
        onUpdateRange<&CutDataWnd::OnUpdateCommandId>(33104, 33108),
    };
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

} // namespace Kestrova
