/*
 * Makes, finds, deletes and stores the toolbars a user adds to a frame. bars_ owns them, and a
 * toolbar's window id is its identity: lookups by index, the search for a free id and the saved
 * layout all rest on ids between first_ and last_. Loading goes through CreateNewToolBar, so
 * restored bars meet the same checks as new ones. The range and the toolbar class must be set
 * before bars are made or loaded.
 */
#include "afx/frame/frame_impl.h"

#include "afx/app/settings_store.h"
#include "afx/wnd/menu.h"

#include <QStringList>
#include <QToolBar>

#include <algorithm>

bool CFrameImpl::InitUserToolbars(const QString&, UINT first, UINT last)
{
    // Zero is refused because CreateNewToolBar takes id 0 as the request to pick one. A refused
    // range leaves the former one in force.
    if (first == 0 || last < first)
        return false;
    first_ = first;
    last_ = last;
    return true;
}

CMFCToolBar* CFrameImpl::CreateNewToolBar(const QString& name, UINT id)
{
    if (!frame_)
        return nullptr;
    if (id == 0) {
        // Takes the lowest free id: with 59432 and 59434 in use, 59433. When all are taken, id
        // stays 0 and fails the range test below.
        for (UINT free = first_; free <= last_ && id == 0; ++free)
            if (!GetUserToolBarByIndex(int(free - first_)))
                id = free;
    }
    if (id < first_ || id > last_ || GetUserToolBarByIndex(int(id - first_)))
        return nullptr;
    const CRuntimeClass* record = record_ ? record_ : RUNTIME_CLASS(CMFCToolBar);
    // The object is held as a CObject until the cast proves it a toolbar, so one of another class
    // is deleted on return. Ownership then passes to owned, which deletes the bar if CreateEx
    // fails.
    std::unique_ptr<CObject> made(record->CreateObject());
    auto* bar = DynamicDowncast<CMFCToolBar>(made.get());
    if (!bar)
        return nullptr;
    made.release();
    std::unique_ptr<CMFCToolBar> owned(bar);
    if (!bar->CreateEx(frame_, 0, id))
        return nullptr;
    bar->SetWindowText(name);
    // The frame helper keeps the bar; the returned pointer is borrowed and ends with
    // DeleteToolBar.
    bars_.push_back(std::move(owned));
    return bar;
}

bool CFrameImpl::DeleteToolBar(CMFCToolBar* bar)
{
    const auto found = std::find_if(bars_.begin(), bars_.end(),
                                    [bar](const std::unique_ptr<CMFCToolBar>& own) { return own.get() == bar; });
    if (found == bars_.end())
        return false;
    // Erasing the entry destroys the toolbar, so the caller's pointer is dead afterwards.
    bars_.erase(found);
    return true;
}

CMFCToolBar* CFrameImpl::GetUserToolBarByIndex(int index) const
{
    // The index is an offset into the id range, not a place in bars_: index 2 means 59434, even if
    // it is the sole bar.
    for (const auto& bar : bars_)
        if (bar->GetDlgCtrlID() == first_ + UINT(index))
            return bar.get();
    return nullptr;
}

bool CFrameImpl::IsUserDefinedToolbar(const CMFCToolBar* bar) const
{
    return std::any_of(bars_.begin(), bars_.end(), [bar](const auto& own) { return own.get() == bar; });
}

bool CFrameImpl::SaveUserToolbars(const QString& key) const
{
    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, false);
    if (!store.CreateKey(key + QStringLiteral("-UserToolbars")))
        return false;
    QStringList ids;
    bool ok = true;
    for (const auto& bar : bars_) {
        ids << QString::number(bar->GetDlgCtrlID());
        // Write stands left of && so that one failure doesn't keep the remaining names from being
        // written.
        ok = store.Write(QStringLiteral("Name%1").arg(bar->GetDlgCtrlID()), bar->GetWindowText()) && ok;
    }
    ok = store.Write(QStringLiteral("Ids"), ids.join(u',')) && ok;
    store.Close();
    return ok;
}

bool CFrameImpl::LoadUserToolbars(const QString& key)
{
    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, true);
    if (!store.Open(key + QStringLiteral("-UserToolbars")))
        return false;
    QString ids;
    store.Read(QStringLiteral("Ids"), ids);
    for (const QString& entry : ids.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const UINT id = entry.toUInt(&ok);
        // Skips entries that are no number, lie outside the range or already have a bar, so
        // loading twice makes no duplicates.
        if (!ok || id < first_ || id > last_ || GetUserToolBarByIndex(int(id - first_)))
            continue;
        QString name;
        store.Read(QStringLiteral("Name%1").arg(id), name);
        CreateNewToolBar(name, id);
    }
    store.Close();
    return true;
}

bool CFrameImpl::AddDefaultButtonsToCustomizePane(CMenu* menu, UINT toolbarId) const
{
    if (!menu)
        return false;
    for (const CMFCToolBar* bar : CMFCToolBar::GetAllToolbars()) {
        if (UINT(bar->GetDlgCtrlID()) != toolbarId)
            continue;
        const std::vector<UINT> shown = bar->buttonCommands();
        // Walks the resource's commands rather than the shown ones, so a button the user removed
        // is still offered, unchecked.
        for (UINT id : bar->resourceCommands()) {
            const bool present = std::find(shown.begin(), shown.end(), id) != shown.end();
            menu->AppendMenu(MF_STRING | (present ? MF_CHECKED : MF_UNCHECKED), id, CMFCToolBar::CommandText(id));
        }
        return true;
    }
    return false;
}
