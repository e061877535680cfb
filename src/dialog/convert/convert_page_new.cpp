/*
 * Lets the user name the output cels of a conversion and see the selected input next to its
 * converted form. OnInitDialog binds the controls; clicks, keys and timers then lead to
 * EndLabelEdit, onPrefix or UpdatePreview. The plan itself lives in the shared ConvertData: a
 * typed name goes in through SetOutputName, and the file list and the output path are read back
 * from it. List clicks are not acted on at once but through timers that are killed when they fire.
 * HandOverConvertedImages needs the output preview alive, because it takes the images out of it,
 * and from then on the cache owns them.
 */
#include "dialog/convert/convert_page_new.h"

#include "dialog/cut/cut_dialog_controls.h"
#include "lib/list/list_ctrl.h"
#include "pane/toolbar/clamp_setting.h"

#include "afx/cmd/control_commands.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/strings/text.h"

#include "afx/dlg/controls.h"
#include "pane/dockable/wnd/updates_off.h"
#include "resource_ids.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\dialog\\convert\\convertPageNew";
constexpr UINT celListId = IDC_LIST_1, fileListId = IDC_LIST_2, exampleId = IDC_EDIT_1, inputPathId = IDC_LABEL_1,
               outputPathId = IDC_LABEL_2;
constexpr UINT inputPreviewId = IDC_LABEL_3, outputPreviewId = IDC_LABEL_4, prefixId = IDC_RADIO_1;

ErrorSite site(int line) { return {sourceName, line, {}, {}}; }

// The preview window in place of the template's frame.
bool bindPreview(CDialog& page, UINT id, D2DBmpWnd& preview)
{
    // The frame is fetched before Create because the preview takes over the same id; at this point
    // the id still belongs to the frame alone.
    CWnd* frame = page.GetDlgItem(id);
    if (!preview.Create(&page, id))
        return false;
    if (frame && frame->widget()) {
        preview.widget()->setGeometry(frame->widget()->geometry());
        frame->widget()->hide();
    }
    preview.widget()->show();
    return true;
}

// Up and Down in the label editor accept the name and move the edit to the
// row above or below.

D2DBmpWnd::ColorTable toPreviewTable(const ConvertTable::ReplaceMap& colors)
{
    D2DBmpWnd::ColorTable table;
    for (const auto& [from, to] : colors)
        table.emplace(PaletteColor(from), PaletteColor(to));
    return table;
}

D2DBmpWnd::ColorSet toPreviewSet(const ConvertTable::ColorSet& colors)
{
    D2DBmpWnd::ColorSet set;
    for (const std::uint32_t c : colors)
        set.insert(PaletteColor(c));
    return set;
}

} // namespace

ConvertPageNew::ConvertPageNew(ConvertData* convertData, UINT caption)
    : CPropertyPage(templateId, LoadStringToWstr(caption)), data(convertData),
      inputPreview(std::make_unique<D2DBmpWnd>()), outputPreview(std::make_unique<D2DBmpWnd>()), ctrl(convertData, this)
{
}

// The delegated constructor has already made outputPreview when this body runs, so the colours are
// in place before OnInitDialog creates the window and before UpdatePreview asks for a conversion.
ConvertPageNew::ConvertPageNew(ConvertData* convertData, const ConvertTable::ReplaceMap& colors)
    : ConvertPageNew(convertData, IDS_REPLACE_OUTPUT_DESTINATION)
{
    outputPreview->SetReplaceColors(toPreviewTable(colors));
}

ConvertPageNew::ConvertPageNew(ConvertData* convertData, const ConvertTable::ColorSet& colors)
    : ConvertPageNew(convertData, IDS_EXTRACT_OUTPUT_DESTINATION)
{
    // The border width is read from the data once, here; the page does not pass it on again later.
    outputPreview->SetExtractColors(toPreviewSet(colors), convertData->borderWidth);
}

ConvertPageNew::~ConvertPageNew()
{
    // The cache holds its bitmaps by plain pointer and this is where they are freed, so whoever
    // was given the cache must be finished with it before the page goes.
    for (auto& [input, image] : cache)
        delete image.bitmap;
}

bool ConvertPageNew::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    celList = BindCutList(*this, celListId, true, true);
    fileList = BindCutList(*this, fileListId, false, true);
    example = item<CEdit>(exampleId);
    inputPathLabel = item<CStatic>(inputPathId);
    outputPathLabel = item<CStatic>(outputPathId);
    bindPreview(*this, inputPreviewId, *inputPreview);
    bindPreview(*this, outputPreviewId, *outputPreview);

    // One extension serves all typed names: the one that sorts last among the checked cels,
    // compared in upper case. With checked cels of types BMP and TGA it ends as TGA. Unchecked
    // cels have no say, and with none checked it stays empty.
    outputExtension.clear();
    for (const auto& [cel, checked] : data->cels) {
        const QString ext = cel.extension().upper_string().str();
        if (checked && ext.compare(outputExtension) > 0)
            outputExtension = ext;
    }
    if (celList) {
        // The name column takes a third of the list, so a list 300 wide gives 100, followed by the
        // fixed 80 and 60.
        const int third = celList->widget()->width() / 3;
        celList->InsertColumn(0, LoadStringToWstr(IDS_CONVERT_OUTPUT_COLUMN), 0, third);
        celList->InsertColumn(1, LoadStringToWstr(IDS_CONVERT_INPUT_COLUMN), 0, 80);
        celList->InsertColumn(2, LoadStringToWstr(IDS_CONVERT_EXTENSION_COLUMN), 0, 60);
        ctrl.FillCelOutputList(*celList, true);
        if (celList->GetItemCount() > 0)
            celList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    if (fileList) {
        fileList->InsertColumn(0, QString(), 0, fileList->widget()->width());
        ctrl.FillFileOutputList(*fileList, true);
        // The first row is selected before UpdatePreview runs below, which reads this selection;
        // without it the page would open with no preview.
        if (fileList->GetItemCount() > 0)
            fileList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    const std::int32_t prefixCase = Property::theProp.mainSection.fileNamePrefixCase.get();
    // The radio ids must stay consecutive, since the case value is used as the offset from
    // prefixId: case 2 checks prefixId + 2. A stored value outside 0 to 2 leaves all three
    // unchecked.
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(prefixId + UINT(i), prefixCase == i ? BST_CHECKED : BST_UNCHECKED);
    UpdatePreview();
    return true;
}

void ConvertPageNew::EnableNext() { ctrl.SetWizardButtons(SheetRules::PSWIZB_NEXT); }

bool ConvertPageNew::OnSetActive()
{
    RunInErrorLadderBox(site(__LINE__), [&] { EnableNext(); });
    return CPropertyPage::OnSetActive();
}

bool ConvertPageNew::OnQueryCancel()
{
    return ShowMessageBox(IDS_CLOSE_WIZARD_QUESTION, MB_YESNO, boxIconForType) == IDYES;
}

LRESULT ConvertPageNew::OnWizardNext()
{
    // -1 tells the sheet to stay on this page. It is replaced only when the base class has
    // answered, so leaving the block early, as with a missing name, keeps the wizard here.
    LRESULT answer = -1;
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (!data->AllOutputNamesSet()) {
            ShowMessageBox(IDS_CONVERT_NAMES_MISSING, MB_OK | MB_ICONWARNING);
            return;
        }
        answer = CPropertyPage::OnWizardNext();
    });
    return answer;
}

bool ConvertPageNew::OnWizardFinish()
{
    // Stays false unless the names are complete and the images were handed over; the return inside
    // the block leaves only the lambda, and false keeps the wizard open.
    bool finish = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (!data->AllOutputNamesSet()) {
            ShowMessageBox(IDS_CONVERT_NAMES_MISSING, MB_OK | MB_ICONWARNING);
            return;
        }
        HandOverConvertedImages();
        finish = true;
    });
    return finish;
}

void ConvertPageNew::HandOverConvertedImages()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        // Files already in the cache keep their image; the window closes
        // the rest with its images.
        outputPreview->TakePreviewImages(cache);
    });
}

void ConvertPageNew::UpdatePreview()
{
    // The array lives until the method returns, so its guards span both the clearing of the old
    // texts and the setting of the new ones.
    const UpdatesOff windows[] = {UpdatesOff(inputPreview->widget()), UpdatesOff(outputPreview->widget()),
                                  UpdatesOff(example ? example->widget() : nullptr),
                                  UpdatesOff(inputPathLabel ? inputPathLabel->widget() : nullptr),
                                  UpdatesOff(outputPathLabel ? outputPathLabel->widget() : nullptr)};
    RunInErrorLadderBox(site(__LINE__), [&] {
        // The texts are cleared before any early return, so a missing selection or an empty path
        // leaves no name from the previous row behind.
        if (example)
            example->edit()->clear();
        if (inputPathLabel)
            inputPathLabel->label()->clear();
        if (outputPathLabel)
            outputPathLabel->label()->clear();
        if (!fileList)
            return;
        // GetNextItem gives -1 when no row is selected; the previews then keep their images and
        // only the texts are blank.
        const int row = fileList->GetNextItem(-1, LVNI_SELECTED);
        if (row < 0)
            return;
        const fos::wpath_class input = ctrl.GetRowPath(*fileList, row);
        if (input.empty())
            return;
        WaitCursor wait;
        inputPreview->ShowImage(input, SIMD::PointF(-1.0f, -1.0f), 0.0f);
        outputPreview->ShowConvertPreview(input);
        if (inputPathLabel)
            inputPathLabel->label()->setText(input.toQString());
        // An input without a job gets an empty output path, which the test below treats like a job
        // that has no output yet.
        const auto job = data->jobs.find(input);
        const fos::wpath_class output = job != data->jobs.end() ? job->second.outputPaint : fos::wpath_class();
        // HasImage is asked after ShowConvertPreview, so the output's name and path appear only
        // for an input whose converted preview is there. The example shows the last part of the
        // path, the label the whole of it.
        if (outputPreview->HasImage() && !output.empty()) {
            if (example)
                example->edit()->setText(output.leaf().str());
            if (outputPathLabel)
                outputPathLabel->label()->setText(output.toQString());
        }
    });
}

// Stops all three whichever was set, so a new request replaces the waiting one: Up followed
// quickly by Down leaves only editNextTimer running.
void ConvertPageNew::StopEditTimers()
{
    KillTimer(editTimer);
    KillTimer(editPreviousTimer);
    KillTimer(editNextTimer);
}

QLineEdit* ConvertPageNew::LabelEditor() const { return celList ? OpenLabelEditor(*celList) : nullptr; }

void ConvertPageNew::watchLabelEditor()
{
    // The step is not taken inside the editor's own callback but from OnTimer, once control has
    // left the editor. A negative step sets editPreviousTimer, any other editNextTimer.
    WatchCelNameLabelEditor(LabelEditor(), [this](int step) {
        StopEditTimers();
        SetTimer(step < 0 ? editPreviousTimer : editNextTimer, 5);
    });
}

void ConvertPageNew::EditLabelAt(int delta)
{
    // The watch is set up again for each edit that opens, since it is tied to the editor present
    // at that moment.
    if (celList && EditLabelBeside(*celList, delta))
        watchLabelEditor();
}

bool ConvertPageNew::EndLabelEdit(int row, const QString& text)
{
    // False refuses the text. That happens for a row outside the list, an empty input or typed
    // name, or a name SetOutputName turns down; nothing is refilled in these cases.
    if (!celList || row < 0 || row >= celList->GetItemCount())
        return false;
    const QString input = celList->GetItemText(row, 1);
    if (input.isEmpty() || text.isEmpty())
        return false;
    // The input cel is put together again from its name in column 1 and its extension in column 2,
    // while the typed name gets outputExtension. This must match how the list was filled, or
    // SetOutputName is asked about a different cel.
    const fos::wpath_class inputCel(input + celList->GetItemText(row, 2));
    const fos::wpath_class outputCel(text + outputExtension);
    if (!data->SetOutputName(inputCel, outputCel))
        return false;
    // The file list is refilled before the preview, because UpdatePreview takes its input path
    // from the row selected there.
    if (fileList)
        ctrl.FillFileOutputList(*fileList, true);
    UpdatePreview();
    return true;
}

void ConvertPageNew::onPrefix(int prefixCase)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        // The order matters: the value is clamped before the jobs are rebuilt, and the jobs are
        // rebuilt before the preview looks up its output in them.
        auto& item = Property::theProp.mainSection.fileNamePrefixCase;
        item.set(prefixCase);
        ClampSettingValue(item);
        data->RebuildJobs();
        UpdatePreview();
    });
}

void ConvertPageNew::OnTimer(UINT_PTR id)
{
    switch (id) {
    case editTimer:
    case editPreviousTimer:
    case editNextTimer:
        // Timers repeat until they are killed, so they are stopped before the edit opens;
        // otherwise the edit would be started over and over.
        StopEditTimers();
        // The timer id carries the direction: 30 edits the current row (0), 31 the row above (-1),
        // 32 the row below (1).
        EditLabelAt(id == editTimer ? 0 : id == editPreviousTimer ? -1 : 1);
        return;
    case previewTimer:
        KillTimer(previewTimer);
        UpdatePreview();
        return;
    default:
        // Other ids go to the controller, and the list is refilled only when it answers true,
        // which spares the rows and their selection on idle ticks.
        if (fileList && ctrl.OnFileTimer(*fileList, unsigned(id)))
            ctrl.FillFileOutputList(*fileList, true);
        return;
    }
}

bool ConvertPageNew::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    const UINT code = commandCode(wParam);
    // The offset from prefixId is the case value itself, so a click on prefixId + 1 stores 1.
    if (code == BN_CLICKED && id >= prefixId && id < prefixId + 3) {
        onPrefix(int(id - prefixId));
        return true;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

bool ConvertPageNew::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr)
        return CPropertyPage::OnNotify(wParam, lParam, result);
    if (hdr->idFrom == celListId && celList) {
        if (hdr->code == LVN_ENDLABELEDIT) {
            const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
            bool accepted = false;
            // An edit that ends while the list is being filled, or with an empty mask, changes no
            // data and is answered with 0, which makes the list drop the text.
            if (!celList->filling && info->item.mask != 0)
                RunInErrorLadderBox(site(__LINE__),
                                    [&] { accepted = EndLabelEdit(info->item.iItem, info->item.text); });
            if (result)
                *result = accepted ? 1 : 0;
            return true;
        }
        if (hdr->code == NM_CLICK && !celList->filling) {
            // A click on the label of a row starts its edit.
            const QPoint at = celList->view()->viewport()->mapFromGlobal(QCursor::pos());
            // The row is found from the cursor's position at this moment, mapped into the
            // viewport. Only column 0 can be edited; clicks elsewhere are still reported as
            // handled.
            const QModelIndex index = celList->view()->indexAt(at);
            if (index.isValid() && index.column() == 0) {
                StopEditTimers();
                SetTimer(editTimer, 5);
            }
            return true;
        }
    }
    if (hdr->idFrom == fileListId && fileList && !fileList->filling &&
        (hdr->code == NM_CLICK || hdr->code == LVN_KEYDOWN)) {
        // The key notification arrives before the selection moves, so the preview waits for the
        // timer to read the new row. Restarting it folds a quick series of keys into one
        // conversion.
        KillTimer(previewTimer);
        SetTimer(previewTimer, 5);
        return true;
    }
    return CPropertyPage::OnNotify(wParam, lParam, result);
}

bool ConvertPageNew::PreTranslateMessage(MSG* msg)
{
    bool consumed = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        // The editor gets its messages ahead of the dialog's own key handling, but only while it
        // has the focus; a message it consumes never reaches the base class.
        QLineEdit* edit = LabelEditor();
        consumed = edit && edit->hasFocus() && FilterCelNameChar(msg, edit);
    });
    return consumed || CPropertyPage::PreTranslateMessage(msg);
}

} // namespace Kestrova
