// The overwrite-check page: the entries whose line or paint image exists
// already, marked 'x' when either file is read-only (those are not
// overwritten), the radios of the kind to preview, and the preview; and
// the digitalise page's list of the drawings of one cell.
#include "dialog/import/data/import_data.h"

#include "dialog/import/data/import_list_helpers.h"

#include "d2d/d2dbmpwnd.h"

#include "afx/dlg/controls.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/file.h"

#include <QLineEdit>

namespace Kestrova {

namespace {

// Names this source in the ErrorSite of the preview block.
constexpr const char* kSource = "src\\dialog\\import\\data\\importdata_checkwrite";

QChar mark(std::int32_t kinds, std::int32_t bit, bool readOnly, char16_t letter)
{
    // A missing image shows '-' even when readOnly is set, so 'x' appears only for an image that
    // exists. With kinds 2 and readOnly true the pair becomes "[-x]".
    if (!(kinds & bit))
        return u'-';
    return readOnly ? QChar(u'x') : QChar(letter);
}

// Reports separately whether there is a selection, asking for both a current row and a selection
// count so that either kind of list box is covered. Callers test any and also reject -1.
std::int32_t selectedPacked(const CListBox& list, bool& any)
{
    const std::int32_t value = getListBoxSelectedData(list);
    any = list.GetCurSel() >= 0 || list.GetSelCount() > 0;
    return value;
}

} // namespace

// Appends to packed without clearing it, so the caller decides whether it starts empty. Each value
// goes both there and into the row data, in the same order.
void ImportData::FillOverwriteList(CListBox& overwriteList, std::vector<std::uint32_t>& packed) const
{
    QStringList texts;
    std::vector<std::int32_t> values;
    const bool withLine = data.switches.withLineImages;
    for (std::size_t c = 0; c < data.cells.size(); ++c) {
        const ImportCell& cell = data.cells[c];
        for (std::size_t e = 0; e < cell.entries.size(); ++e) {
            std::int32_t kinds = 0;
            // Entries without an existing target get no row, so a row number says nothing about
            // the entry; only the packed value does.
            if (!data.GetExistingTargets(kinds, std::int32_t(c), std::int32_t(e)))
                continue;
            const QString title = data.EntryTitle(std::int32_t(c), std::int32_t(e), false);
            const fos::wpath_class paint = data.GetPaintPath(std::int32_t(c), std::int32_t(e));
            QString text;
            if (withLine) {
                // One read-only file marks the pair: with a read-only line image and a writable
                // paint image, both existing, the row reads "[xx]".
                const bool readOnly =
                    File::isReadOnly(data.GetLinePath(std::int32_t(c), std::int32_t(e))) || File::isReadOnly(paint);
                text = QStringLiteral("[%1%2]  %3")
                           .arg(mark(kinds, 1, readOnly, u'L'), mark(kinds, 2, readOnly, u'P'), title);
            } else {
                text = QStringLiteral("[%1]  %2").arg(mark(kinds, 2, File::isReadOnly(paint), u'P'), title);
            }
            const std::uint32_t value = PackOverwriteItem(std::int32_t(c), std::int32_t(e), kinds);
            texts << text;
            // The row data is signed, so the value is converted here and back to unsigned wherever
            // it is unpacked.
            values.push_back(std::int32_t(value));
            packed.push_back(value);
        }
    }
    refillListBox(overwriteList, texts, values);
    if (overwriteList.GetCount() > 0)
        ensureListBoxSelection(overwriteList, 0);
    overwriteList.Invalidate(false);
}

// Without line images there is no kind to choose, and the radios are left as they are.
void ImportData::UpdateOverwriteKindRadios(CButton& lineRadio, CButton& paintRadio, const CListBox& overwriteList) const
{
    if (!data.switches.withLineImages)
        return;
    bool any = false;
    const std::int32_t value = selectedPacked(overwriteList, any);
    // The two lowest bits of the packed value hold the kinds, 1 for line and 2 for paint. With
    // nothing selected, 3 is assumed and both radios are offered.
    const std::int32_t kinds = any && value != -1 ? std::int32_t(std::uint32_t(value) & 3u) : 3;
    switch (kinds) {
    case 3:
        lineRadio.ShowWindow(true);
        paintRadio.ShowWindow(true);
        // A choice made earlier is kept while both images exist; paint is only the default when
        // neither radio is set.
        if (lineRadio.GetCheck() != BST_CHECKED && paintRadio.GetCheck() != BST_CHECKED) {
            paintRadio.SetCheck(BST_CHECKED);
            lineRadio.SetCheck(BST_UNCHECKED);
        }
        break;
    case 1:
        lineRadio.SetCheck(BST_CHECKED);
        lineRadio.ShowWindow(true);
        paintRadio.SetCheck(BST_UNCHECKED);
        paintRadio.ShowWindow(false);
        break;
    case 2:
        paintRadio.SetCheck(BST_CHECKED);
        paintRadio.ShowWindow(true);
        lineRadio.SetCheck(BST_UNCHECKED);
        lineRadio.ShowWindow(false);
        break;
    // Neither image exists, so both radios are cleared too; the preview then finds no checked
    // radio and shows nothing.
    default:
        lineRadio.SetCheck(BST_UNCHECKED);
        paintRadio.SetCheck(BST_UNCHECKED);
        lineRadio.ShowWindow(false);
        paintRadio.ShowWindow(false);
        break;
    }
}

bool ImportData::ShowOverwritePreview(D2DBmpWnd& preview, CEdit& pathEdit, const CListBox& overwriteList,
                                      const CButton& lineRadio, const CButton& paintRadio) const
{
    WaitCursor wait;
    bool shown = false;
    RunInErrorLadderBox(ErrorSite{kSource, __LINE__, QString(), QString()}, [&] {
        // Cleared before the tests, so no path of an earlier row remains when the method returns
        // false.
        pathEdit.edit()->clear();
        bool any = false;
        const std::int32_t value = selectedPacked(overwriteList, any);
        if (!any || value == -1)
            return;
        std::int32_t cell = 0, entry = 0, kinds = 0;
        UnpackOverwriteItem(std::uint32_t(value), cell, entry, kinds);
        // The indices come from list data that may be older than the cells, so both are checked
        // before use. Converted to size_t, a negative index is too large and fails as well.
        if (std::size_t(cell) >= data.cells.size() ||
            std::size_t(entry) >= data.cells[std::size_t(cell)].entries.size())
            return;
        fos::wpath_class path;
        // Without line images the radios are ignored, since only a paint image can exist.
        if (!data.switches.withLineImages)
            path = data.GetPaintPath(cell, entry);
        else if (lineRadio.GetCheck() == BST_CHECKED)
            path = data.GetLinePath(cell, entry);
        else if (paintRadio.GetCheck() == BST_CHECKED)
            path = data.GetPaintPath(cell, entry);
        else
            return;
        preview.ShowImage(path, SIMD::PointF(-1.0f, -1.0f), 0.0f);
        pathEdit.edit()->setText(path.toQString());
        shown = true;
    });
    return shown;
}

// Lists the entries that have a source and at least one of the line and paint flags. An unusable
// cell skips the loop, and the refill with empty vectors then clears the list.
void ImportData::FillPreviewDrawingCombo(const CComboBox& cellCombo, CListBox& drawingList) const
{
    QStringList texts;
    std::vector<std::int32_t> entries;
    const std::int32_t cell = getComboSelectedData(cellCombo);
    if (data.usableCell(cell)) {
        const ImportCell& c = data.cells[std::size_t(cell)];
        for (std::size_t e = 0; e < c.entries.size(); ++e)
            if (data.EntryHasSource(cell, std::int32_t(e)) &&
                (c.entries[e].flags & (ImportFlagLine | ImportFlagPaint))) {
                texts << data.EntryTitle(cell, std::int32_t(e), false);
                // Pushed together with the text, because skipped entries make rows and indices
                // differ: if only entries 0 and 2 qualify, row 1 carries 2.
                entries.push_back(std::int32_t(e));
            }
    }
    refillListBox(drawingList, texts, entries);
    if (drawingList.GetCount() > 0)
        ensureListBoxSelection(drawingList, 0);
    drawingList.Invalidate(false);
}

} // namespace Kestrova
