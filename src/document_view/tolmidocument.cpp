/*
 * Connects the framework's document events to viewData, which loads, saves and restores the image.
 * The framework calls open, save and close; each runs its work inside an error ladder, and the
 * collected text then goes to theErrDlg under a message for that operation. Title, modified mark
 * and save state are derived from the current image set, so SetTitle has to run again whenever one
 * of them changes. File saving narrows down in steps: DoFileSave picks the path, DoSave leads to
 * OnSaveDocument, and that chooses between writing in place and writing elsewhere.
 */
#include "document_view/tolmidocument.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/doc/doc_rules.h"
#include "afx/doc/view.h"
#include "afx/frame/mdi.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/report.h"
#include "common/file/file.h"
#include "common/os/desktop.h"
#include "common/property/file_dialog.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "main/celvane_app.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\document_view\\tolmidocument";

// The message is posted, not sent, so the caller goes on before the main window reacts. Without a
// main window, as during shutdown, nothing happens.
void postToMainWindow(UINT command)
{
    if (CWnd* main = theApp.GetMainWnd(); main && main->GetSafeHwnd() != nullHwnd)
        main->PostMessage(WM_COMMAND, command);
}

// The file-dialog settings of the save-a-copy command.
Property::FileDialogSection& saveCopySection()
{
    // The section is built on first use and lives until the program ends, so later copies share
    // one set of dialog settings.
    static Property::FileDialogSection section(QStringLiteral("SaveImageCopy"),
                                               QStringLiteral("PNG (*.png);;TIFF (*.tif);;TGA (*.tga);;PSD (*.psd)"),
                                               QStringLiteral(".png;.tif;.tga;.psd"));
    return section;
}

} // namespace

IMPLEMENT_DYNCREATE(TolmiDocument, CDocument)
IMPLEMENT_DYNCREATE(LineDocument, TolmiDocument)
IMPLEMENT_DYNCREATE(PaintDocument, TolmiDocument)
IMPLEMENT_DYNCREATE(CellDocument, TolmiDocument)
IMPLEMENT_DYNCREATE(SpoitDocument, TolmiDocument)

const MessageMap* TolmiDocument::GetThisMessageMap()
{
    // Save has only an update row here; the command itself is left to CDocument's map and comes
    // back through the DoFileSave override.
    static constexpr MessageMapEntry entries[] = {
        onUpdate<&TolmiDocument::OnUpdateFileSave>(ID_FILE_SAVE),
        onCommand<&TolmiDocument::OnFileSaveCopyAs>(ID_FILE_SAVE_COPY_AS),
        onUpdate<&TolmiDocument::OnUpdateFileSaveCopyAs>(ID_FILE_SAVE_COPY_AS),
    };
    static constexpr MessageMap map{&CDocument::GetThisMessageMap, entries};
    return &map;
}

TolmiDocument::TolmiDocument(bool compose) : viewData(compose) {}

TolmiDocument::~TolmiDocument()
{
    // Because the message is only queued, it is handled after this object is gone and carries no
    // pointer to it.
    postToMainWindow(ID_CUT_FILES_CHANGED);
    theApp.UpdateStatusBar(true);
}

void TolmiDocument::SetTitle(const QString& /*title*/)
{
    // The title passed in is ignored: the text comes from the image set, with a star while there
    // are unsaved changes, so "A1" becomes "A1*". Callers pass an empty string just to refresh it.
    QString text = currentSet().title;
    if (IsModified())
        text += QLatin1Char('*');
    m_strTitle = text;
    // The frames take their captions from the document title, so m_strTitle must be set before
    // this call.
    UpdateFrameCounts();
    if (GetImageState() != D2DViewBitmap::KindOther)
        postToMainWindow(ID_CUT_FILES_CHANGED);
}

void TolmiDocument::SetModifiedFlag(bool modified)
{
    // An unchanged flag ends here, so repeated edits do not rebuild the title and post to the main
    // window each time.
    if (modified == IsModified())
        return;
    CDocument::SetModifiedFlag(modified);
    // SetTitle asks IsModified for the star, so the base class must have stored the new flag
    // first.
    SetTitle(QString());
}

// Returning false refuses an empty document; an image arrives through OnOpenDocument.
bool TolmiDocument::OnNewDocument() { return false; }

bool TolmiDocument::OnOpenDocument(const QString& path)
{
    // This stays false when the work stops early, whether at the file limit, at an empty path or
    // by a failure, so the caller sees the open as failed.
    bool opened = false;
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), path}, [&] {
        const int limit = Property::theProp.mainSection.maxOpenFiles.get();
        if (theApp.GetOpenDocumentCount() > limit) {
            theErrDlg.Append(IDS_TOO_MANY_FILES, path);
            return;
        }
        if (path.isEmpty())
            return;
        opened = viewData.LoadImage(fos::wpath_class(path));
    });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_LOAD, errorText);
    // The member is reused by the next operation, so it is emptied once its text has been handed
    // over.
    errorText.clear();
    return opened;
}

bool TolmiDocument::OnSaveDocument(const QString& path)
{
    bool saved = false;
    RunInErrorLadder(errorText, {sourceName, __LINE__, currentSet().title, path}, [&] {
        // One file, names compared exactly (links resolved on both sides).
        const fos::wpath_class target(path);
        // Saving to the set's own path writes in place with SaveImage; a different path goes to
        // SaveImageAs.
        saved =
            AfxComparePath(path, currentSet().path.toQString()) ? viewData.SaveImage() : viewData.SaveImageAs(target);
    });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_SAVE, errorText);
    errorText.clear();
    return saved;
}

void TolmiDocument::OnCloseDocument()
{
    // The base class may delete this document on closing. Title, path and error text are therefore
    // locals, and no member is touched after the ladder.
    const QString title = currentSet().title;
    const QString path = currentSet().path.toQString();
    QString closeText;
    RunInErrorLadder(closeText, {sourceName, __LINE__, title, path}, [&] {
        // The other holders of the set drop the edits the user did not save.
        if (IsModified() && !viewData.isCompose_ && currentSet().shareCount > 0)
            theApp.reloadQueue.insert(currentSet().path);
        // The reload request above has to come first, since the set and its path may be gone after
        // this call.
        CDocument::OnCloseDocument();
    });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_CLOSE, closeText);
}

bool TolmiDocument::SaveModified()
{
    if (IsModified()) {
        // The child window of the document's first view is brought to the front, so that the user
        // sees which image the base class's question about saving refers to.
        if (auto* frame = dynamic_cast<CMDIFrameWndEx*>(theApp.GetMainWnd())) {
            POSITION position = GetFirstViewPosition();
            // GetNextView is called only with a valid position; a document without views skips the
            // activation.
            if (CView* view = position ? GetNextView(position) : nullptr) {
                auto* child = dynamic_cast<CMDIChildWndEx*>(view->GetParentFrame());
                if (child && frame->MDIGetActive() != child)
                    child->MDIActivate();
            }
        }
    }
    return CDocument::SaveModified();
}

bool TolmiDocument::DoFileSave()
{
    const fos::wpath_class own(GetPathName());
    // A file that is gone counts as read-only: its attribute cannot be read.
    if (fos::exists(own) && !File::isReadOnly(own))
        return DoSave(GetPathName(), true);
    // A drawing of a cut's trees is changed within the cut held when it was
    // opened; any other is the user's own.
    if (File::setReadOnly(currentSet().path, false, currentSet().FileBound(currentSet().path)))
        return DoSave(GetPathName(), true);
    // The write protection could not be lifted, so an empty path makes DoSave ask the user for a
    // file name.
    return DoSave(QString(), true);
}

const std::int32_t& TolmiDocument::GetImageState() const
{
    // A compose document reports the kind kept for the composition, not that of the current set.
    return viewData.isCompose_ ? viewData.composeKind : currentSet().kind;
}
// This and the following reference getters give access to the current set's own fields, not to
// copies.
const bool& TolmiDocument::IsReadOnlyImage() const { return currentSet().readOnly; }
const bool& TolmiDocument::HasTransparency() const { return currentSet().hasTransparency; }
const std::int64_t& TolmiDocument::GetChangeTime() const { return currentSet().changeTime; }
const CutPath& TolmiDocument::GetCutPath() const { return currentSet().cutPath; }
const fos::wpath_class& TolmiDocument::GetFilePath() const { return currentSet().path; }
const fos::wpath_class& TolmiDocument::GetLinePath() const { return currentSet().linePath; }
const fos::wpath_class& TolmiDocument::GetPaintPath() const { return currentSet().paintPath; }
const fos::wpath_class& TolmiDocument::GetCellPath() const { return currentSet().celPath; }
const fos::wpath_class& TolmiDocument::GetCutName() const { return currentSet().folderName; }
const fos::wpath_class& TolmiDocument::GetFileName() const { return currentSet().fileName; }
bool TolmiDocument::IsUndoEnabled() const { return currentSet().undo.IsEnabled(); }
bool TolmiDocument::HasUndoData() const { return CanUndo() || CanRedo(); }
bool TolmiDocument::CanUndo() const { return currentSet().undo.CanUndo(); }
bool TolmiDocument::CanRedo() const { return currentSet().undo.CanRedo(); }
bool TolmiDocument::CanCopy() const { return currentSet().canCopy; }
bool TolmiDocument::CanCut() const { return currentSet().canCut; }
bool TolmiDocument::PasteFits() const { return currentSet().pasteFits; }
bool TolmiDocument::CanPaste() const { return currentSet().canPaste; }
bool TolmiDocument::CanPasteRegion() const { return currentSet().canPasteRegion; }
// Unlike the plain paste tests this combines two flags: the set must be editable and the pasted
// content must fit.
bool TolmiDocument::CanPasteTransfer() const { return currentSet().editable && currentSet().pasteFits; }

bool TolmiDocument::SaveRecoveryCopy(const fos::wpath_class& path)
{
    bool written = false;
    // This ladder form takes no text to fill, so errorText is left alone; a failure shows in the
    // result staying false.
    RunInErrorLadderBox({sourceName, __LINE__, currentSet().title, path.toQString()},
                        [&] { written = viewData.ExportCurrentImage(path); });
    return written;
}

bool TolmiDocument::RestoreRecoveryCopy(const fos::wpath_class& path)
{
    bool restored = false;
    RunInErrorLadderBox({sourceName, __LINE__, currentSet().title, path.toQString()}, [&] {
        if (viewData.RestoreImage(path)) {
            // The restored image may change what the title is built from, so it is refreshed
            // before success is reported.
            SetTitle(QString());
            restored = true;
        }
    });
    return restored;
}

void TolmiDocument::OnUpdateFileSave(CCmdUI* cmdUI)
{
    cmdUI->Enable(currentSet().CanSave());
    cmdUI->SetCheck(0);
}

void TolmiDocument::OnUpdateFileSaveCopyAs(CCmdUI* cmdUI)
{
    cmdUI->Enable(currentSet().HasImage());
    cmdUI->SetCheck(0);
}

void TolmiDocument::OnFileSaveCopyAs()
{
    // The command tests for an image itself and does not rely on its menu item having been
    // disabled.
    if (!currentSet().HasImage())
        return;
    RunInErrorLadder(errorText, {sourceName, __LINE__, currentSet().title, currentSet().path.toQString()}, [&] {
        fos::wpath_class chosen;
        // With no folder remembered the copy starts in the open cut.
        if (!Dialog::saveFile(chosen, saveCopySection(), LoadStringToWstr(IDS_SAVE_COPY_CAPTION), theApp.GetMainWnd(),
                              theApp.GetCurrentCutDir()) ||
            chosen.empty())
            return;
        // Choosing the document's own file is an ordinary save, so DoSave gets true and the
        // document keeps that path as its own.
        if (AfxComparePath(chosen.toQString(), currentSet().path.toQString())) {
            DoSave(chosen.toQString(), true);
            return;
        }
        // False leaves the document attached to its original file: only the copy gets the new
        // name. A cancelled or failed save opens nothing.
        if (!DoSave(chosen.toQString(), false))
            return;
        const CutPath cut(CutPath::toCutDir(chosen));
        // A copy that lands in a cut as a line, paint or cel file is opened as an image document;
        // one saved elsewhere is shown in the file manager.
        if (cut.isValid() && (cut.isLine(chosen) || cut.isPaint(chosen) || cut.isCell(chosen))) {
            theApp.OpenImageDocument(chosen);
        } else {
            OS::openFiler(chosen.toQString());
        }
    });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_SAVE_AS, errorText);
    errorText.clear();
}

} // namespace Kestrova
