/*
 * Puts working lists and a preview in the place of template controls and holds the behaviour the
 * cel dialogs share around them. A new control takes over the geometry of the template's widget,
 * which is hidden but not removed. The target list drives the preview through its selection, with
 * the path read back from the row's text. Refused characters are caught in WM_CHAR messages and by
 * a validator on the editor, and both report through the same balloon. In a watched label editor,
 * Up and Down become Return followed by a call of the owner's step function.
 */
#include "dialog/cut/cut_dialog_controls.h"

#include "afx/app/winapp.h"
#include "afx/cmd/message_types.h"
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "common/strings/text.h"
#include "d2d/d2dbmpwnd.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "frame_window/mainframe.h"
#include "resource_ids.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QToolTip>
#include <QTreeView>
#include <QValidator>

namespace Kestrova {

namespace {

// Refuses text that holds a refused character, typed or pasted, with the
// balloon of the first one.
class CelNameValidator : public QValidator {
public:
    // The edit is also the Qt parent, so the validator is deleted with it and edit_ does not
    // dangle.
    explicit CelNameValidator(QLineEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int&) const override
    {
        // The first refused character decides. Invalid makes the line edit keep its previous text,
        // so a paste with one such character is refused whole; empty text is accepted.
        for (const QChar c : input)
            if (IsRefusedCelNameChar(c)) {
                ShowCelNameBalloon(edit_, c);
                return Invalid;
            }
        return Acceptable;
    }

private:
    QLineEdit* edit_;
};

} // namespace

ListCtrl* BindCutList(CDialog& dialog, UINT id, CutListView view, bool singleSelection)
{
    // Fetched before a second control with the same id exists, so the lookup can only mean the
    // template's own.
    CWnd* placeholder = dialog.GetDlgItem(id);
    auto list = std::make_unique<ListCtrl>();
    if (!list->Create(&dialog, id, view == CutListView::List ? LV_VIEW_LIST : LV_VIEW_DETAILS))
        return nullptr;
    if (auto* tree = qobject_cast<QTreeView*>(list->view()))
        tree->setHeaderHidden(view != CutListView::ReportWithHeader);
    if (auto* items = qobject_cast<QListView*>(list->view())) {
        // Top to bottom, then the next column, scrolled sideways.
        items->setViewMode(QListView::ListMode);
        items->setFlow(QListView::TopToBottom);
        items->setWrapping(true);
        items->setResizeMode(QListView::Adjust);
        items->setMovement(QListView::Static);
        items->setUniformItemSizes(true);
        items->setGridSize(QSize());
    }
    if (placeholder && placeholder->widget()) {
        list->widget()->setGeometry(placeholder->widget()->geometry());
        placeholder->widget()->hide();
    }
    list->view()->setSelectionMode(singleSelection ? QAbstractItemView::SingleSelection
                                                   : QAbstractItemView::ExtendedSelection);
    list->widget()->show();
    // The dialog takes ownership here; the returned pointer is only borrowed. After a failed
    // Create the list is destroyed and the template's control stays visible.
    return static_cast<ListCtrl*>(dialog.addControl(std::move(list)));
}

D2DBmpWnd* BindCutPreview(CDialog& dialog, std::unique_ptr<D2DBmpWnd>& owner)
{
    CWnd* placeholder = dialog.GetDlgItem(IDC_LABEL_1);
    // Unlike the lists, the preview belongs to the caller's owner, and the returned pointer is
    // good only as long as that holds it.
    owner = std::make_unique<D2DBmpWnd>();
    if (!owner->Create(&dialog, IDC_LABEL_1)) {
        owner.reset();
        return nullptr;
    }
    if (placeholder && placeholder->widget()) {
        owner->widget()->setGeometry(placeholder->widget()->geometry());
        placeholder->widget()->hide();
    }
    return owner.get();
}

void FillCutTargetList(ListCtrl& targets, const CelNumberItem* item, const CutPath& cut)
{
    std::vector<ListRow> rows;
    int paintRow = -1;
    if (item) {
        for (const fos::wpath_class& f : item->files) {
            if (cut.isPaint(f))
                paintRow = int(rows.size());
            // The row's data is its own index, read before the push: the first file gets 0, the
            // second 1.
            rows.push_back(ListRow{{f.toQString()}, true, std::uint64_t(rows.size()), true});
        }
    }
    // Read before SetRows replaces the rows, since the selection is carried over by index and not
    // by path.
    const int before = targets.GetNextItem(-1, LVNI_SELECTED);
    targets.SetRows(rows, true);
    const int count = targets.GetItemCount();
    for (int i = 0; i < count; ++i)
        targets.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    // An earlier index wins over the paint row. If it lies past the new end nothing is selected:
    // with 4 before and three rows now, the range test below fails. With no earlier selection and
    // paint files in rows 1 and 3, row 3 is chosen.
    const int chosen = before >= 0 ? before : count > 0 ? (paintRow >= 0 ? paintRow : 0) : -1;
    if (chosen >= 0 && chosen < count)
        targets.SetItemState(chosen, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

fos::wpath_class SelectedCutTarget(const ListCtrl& targets)
{
    if (targets.GetSelectedCount() != 1)
        return {};
    return fos::wpath_class(targets.GetItemText(targets.GetNextItem(-1, LVNI_SELECTED), 0));
}

void UpdateCutPreview(ListCtrl& targets, D2DBmpWnd& preview, bool clearWhenNone)
{
    const int selected = targets.GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0) {
        if (clearWhenNone)
            preview.Clear();
        return;
    }
    // Several selected rows leave the shown image alone, even with clearWhenNone set.
    if (targets.GetSelectedCount() != 1)
        return;
    WaitCursor wait;
    const fos::wpath_class path(targets.GetItemText(selected, 0));
    // The cut's file as held, as the preview reads it.
    struct stat status {};
    if (!path.empty() && OS::statWithin(path.native(), DrawingFileBound(path), status) && S_ISREG(status.st_mode))
        preview.ShowImage(path, SIMD::PointF(-1.0f, -1.0f), 0.0f);
}

void ShowCelNameBalloon(QLineEdit* edit, QChar refused)
{
    if (!edit)
        return;
    const QString text = to_wstring(IDS_IMPORT_CEL_CHARS_TITLE) + u' ' + refused + u'\n' +
                         to_wstring(IDS_IMPORT_CEL_CHARS_TEXT) +
                         Property::theProp.mainSection.cellNameInvalidChars.get();
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), text, edit);
    // The text is also kept as a property of the edit, where it can still be read after the
    // tooltip has gone.
    edit->setProperty("celNameBalloon", text);
}

bool FilterCelNameChar(const MSG* msg, QLineEdit* edit)
{
    if (!msg || msg->message != WM_CHAR)
        return false;
    const QChar c(char16_t(msg->wParam));
    if (c.unicode() == 8 || c.unicode() == 27 || !IsRefusedCelNameChar(c))
        return false;
    ShowCelNameBalloon(edit, c);
    return true;
}

void GuardCelNameEdit(QLineEdit* edit)
{
    // A validator already present is kept, so repeated calls do not stack up new ones.
    if (edit && !edit->validator())
        edit->setValidator(new CelNameValidator(edit));
}

bool ConfirmCutDialogCancel() { return ShowMessageBox(IDS_CANCEL_QUESTION, MB_YESNO, boxIconForType) == IDYES; }

void ShowCutDialogHelp()
{
    CWinApp* app = AfxGetApp();
    // A null application, a null main window and a main window of another type all end in a null
    // frame, and then nothing happens.
    if (auto* frame = dynamic_cast<MainFrame*>(app ? app->GetMainWnd() : nullptr))
        frame->HtmlHelp(0, 0);
}

QLineEdit* OpenLabelEditor(const ListCtrl& list)
{
    // Qt may delete a closed item editor only later, so a hidden one can still be among the
    // children; visibility picks the open one.
    for (QLineEdit* edit : list.view()->findChildren<QLineEdit*>())
        if (edit->isVisible())
            return edit;
    return nullptr;
}

bool EditLabelBeside(ListCtrl& list, int delta)
{
    const int selected = list.GetNextItem(-1, LVNI_SELECTED);
    const int count = list.GetItemCount();
    if (selected < 0 || count == 0)
        return false;
    int row = selected + delta;
    // Wraps at both ends: of five rows, -1 from row 0 gives row 4, and +1 from row 4 gives row 0.
    if (row < 0)
        row = count - 1;
    else if (row >= count)
        row = 0;
    for (int i = 0; i < count; ++i)
        list.SetItemState(i, i == row ? LVIS_SELECTED | LVIS_FOCUSED : 0u, LVIS_SELECTED | LVIS_FOCUSED);
    list.view()->setFocus();
    list.EditLabel(row);
    return true;
}

namespace {

// Up and Down in a label editor: the edit ends as with Enter, then the
// owner moves on to the row above or below.
class LabelStepKeys : public QObject {
public:
    LabelStepKeys(std::function<void(int)> step, QObject* parent) : QObject(parent), step_(std::move(step)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return QObject::eventFilter(watched, event);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The Return passes through this same filter, which lets it go on because it is neither Up
        // nor Down. It is sent before step_ so that the current edit is told to end before the
        // owner opens the next.
        QCoreApplication::sendEvent(watched, &enter);
        step_(key == Qt::Key_Up ? -1 : 1);
        return true;
    }

private:
    std::function<void(int)> step_;
};

} // namespace

void WatchCelNameLabelEditor(QLineEdit* edit, std::function<void(int)> step)
{
    // The property marks an edit already watched. A second filter on the same edit would make one
    // arrow key step twice.
    if (!edit || edit->property("celNameWatched").toBool())
        return;
    edit->setProperty("celNameWatched", true);
    // Typed characters are filtered before the editor; pasted text too.
    GuardCelNameEdit(edit);
    edit->installEventFilter(new LabelStepKeys(std::move(step), edit));
}

} // namespace Kestrova
