/*
 * Keeps a fixed number of slots for recently used file paths, newest first, with unused slots
 * empty at the end. Add and Remove shift paths between slots but leave the number of slots as the
 * constructor set it. ReadList and WriteList carry the slots to and from the application's
 * profile, and do nothing while there is no application object. UpdateMenu turns the slots into
 * menu items through GetDisplayName and stops at the first empty slot, so a gap would hide the
 * entries behind it.
 */
#include "afx/doc/recent_file_list.h"

#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/doc/doc_rules.h"
#include "afx/wnd/menu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

CRecentFileList::CRecentFileList(UINT start, const QString& section, const QString& entryFormat, int size,
                                 int maxDisplayLength)
    : m_nStart(start), m_strSectionName(section), m_strEntryFormat(entryFormat), m_nMaxDisplayLength(maxDisplayLength),
      entries_(static_cast<std::size_t>(std::max(size, 0)))
{
}

QString CRecentFileList::entryName(int index) const
{
    // Only the first "%d" is replaced: "File%d" at index 0 gives "File1". A format without it gets
    // the number at its end.
    QString name = m_strEntryFormat;
    const qsizetype at = name.indexOf(QStringLiteral("%d"));
    if (at >= 0)
        name.replace(at, 2, QString::number(index + 1));
    else
        name += QString::number(index + 1);
    return name;
}

void CRecentFileList::Add(const QString& path)
{
    if (path.isEmpty() || entries_.empty())
        return;
    // This is a copy of its own, so the shifting below cannot change it even when path refers to
    // one of the entries.
    const QString full = AfxFullPath(path);
    // The entry that names the same file (or the last one) makes room.
    std::size_t at = entries_.size() - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].isEmpty() && AfxComparePath(entries_[i], full)) {
            at = i;
            break;
        }
    }
    // Only the slots before the freed one move: with a, b, c, adding b again gives b, a, c, while
    // adding d gives d, a, b.
    for (std::size_t i = at; i > 0; --i)
        entries_[i] = entries_[i - 1];
    entries_[0] = full;
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= GetSize())
        return;
    entries_.erase(entries_.begin() + index);
    // An empty slot at the end keeps the size, and with it the range of command numbers,
    // unchanged.
    entries_.emplace_back();
}

QString& CRecentFileList::operator[](int index)
{
    // One string serves every index out of range, in all lists; it is cleared on each such call so
    // that a text written through an earlier reference does not come back.
    static QString none;
    if (index < 0 || index >= GetSize()) {
        none.clear();
        return none;
    }
    return entries_[static_cast<std::size_t>(index)];
}

bool CRecentFileList::GetDisplayName(QString& text, int index, const QString& current, bool atLeastName) const
{
    if (index < 0 || index >= GetSize() || entries_[std::size_t(index)].isEmpty())
        return false;
    const QString& path = entries_[std::size_t(index)];
    const QFileInfo info(path);
    if (!current.isEmpty() && AfxComparePath(info.absolutePath(), current)) {
        text = info.fileName();
        return true;
    }
    text = path;
    const int limit = m_nMaxDisplayLength;
    if (limit <= 0 || text.size() <= limit)
        return true;
    // Shortened in the middle: the first folder, "...", and as much of the
    // end as fits; never less than the file name when atLeastName.
    const QString name = info.fileName();
    const qsizetype rootEnd = path.indexOf(u'/', 1);
    const QString head = rootEnd > 0 ? path.left(rootEnd + 1) : QString();
    // With a limit of 32, "/data/projects/archive/2020/report.txt" has the head "/data/" and room
    // for 23 characters, "archive/2020/report.txt". The cut then moves on to the next slash,
    // giving "/data/.../2020/report.txt".
    const qsizetype room = limit - head.size() - 3;
    if (room >= name.size() + 1) {
        text = head + QStringLiteral("...") + path.right(room);
        const qsizetype slash = text.indexOf(u'/', head.size() + 3);
        if (slash > 0)
            text = head + QStringLiteral("...") + text.mid(slash);
    } else {
        text = atLeastName ? name : name.left(limit);
    }
    return true;
}

void CRecentFileList::ReadList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (int i = 0; i < GetSize(); ++i)
        entries_[std::size_t(i)] = app->GetProfileString(m_strSectionName, entryName(i));
}

void CRecentFileList::WriteList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // Empty slots are written too, so that a removed file's old entry is overwritten.
    for (int i = 0; i < GetSize(); ++i)
        app->WriteProfileString(m_strSectionName, entryName(i), entries_[std::size_t(i)]);
}

void CRecentFileList::UpdateMenu(CCmdUI* cmdUI)
{
    CMenu* menu = cmdUI->m_pMenu;
    if (!menu) {
        // Without a menu there is nothing to fill, and only the enabled state follows the list.
        cmdUI->Enable(GetSize() > 0 && !entries_.front().isEmpty());
        return;
    }
    const UINT first = ID_FILE_MRU_FILE1 + m_nStart;
    const UINT last = first + UINT(GetSize()) - 1;
    // The placeholder's text is kept on the first pass, before its item is deleted; later passes
    // find file names there.
    if (original_.isEmpty())
        if (QAction* action = menu->actionAt(cmdUI->m_nIndex))
            original_ = action->text();
    const UINT position = cmdUI->m_nIndex;
    // The list's items (the placeholder or last pass's entries) leave...
    for (UINT i = menu->GetMenuItemCount(); i-- > 0;) {
        const UINT id = menu->GetMenuItemID(i);
        if (id >= first && id <= last)
            menu->DeleteMenu(i, MF_BYPOSITION);
    }
    // ...and the entries take their place.
    const QString current = m_strCurrentFolder.isEmpty() ? QDir::currentPath() : m_strCurrentFolder;
    UINT added = 0;
    for (int i = 0; i < GetSize(); ++i) {
        QString name;
        if (!GetDisplayName(name, i, current))
            break;
        // A lone '&' would mark a mnemonic: "R&D.txt" becomes "R&&D.txt". This comes after the
        // shortening, so the doubled sign does not count towards the limit.
        name.replace(u'&', QStringLiteral("&&"));
        const int number = i + 1;
        // Entry 3 is labelled "&3 name" and entry 10 "1&0 name", the last digit being the
        // mnemonic. The name is put in last, so a "%1" within it is not taken for a place marker.
        const QString label = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(name)
                                          : QStringLiteral("%1&%2 %3").arg(number / 10).arg(number % 10).arg(name);
        const UINT at = position + added;
        if (at < menu->GetMenuItemCount())
            menu->InsertMenu(at, MF_BYPOSITION | MF_STRING, first + UINT(i), label);
        else
            menu->AppendMenu(MF_STRING, first + UINT(i), label);
        ++added;
    }
    if (added == 0) {
        // An empty list shows its placeholder, disabled.
        if (position < menu->GetMenuItemCount())
            menu->InsertMenu(position, MF_BYPOSITION | MF_STRING | MF_GRAYED, first, original_);
        else
            menu->AppendMenu(MF_STRING | MF_GRAYED, first, original_);
        if (QAction* action = menu->actionAt(position))
            action->setEnabled(false);
    }
    cmdUI->m_bEnableChanged = true; // the entries' states are set here
}
