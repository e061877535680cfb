// CRecentFileList: a list of recently used files; stands on no Qt class.
// It adds the framework's list rules: a file added goes to the front (an
// entry naming the same file moves there), the list keeps at most its size,
// entries are read and written through the application's profile under
// a section and an entry name format ("File%d" numbered from 1), and the
// menu pass fills the menu in place of the list's item, one item a file
// ("&1 name"), or shows the item disabled when the list is empty.
#pragma once

#include "afx/cmd/message_types.h"

#include <QString>

#include <vector>

class CCmdUI;

enum : UINT { ID_FILE_MRU_FILE1 = 57616, ID_FILE_MRU_LAST = 57631 };

class CRecentFileList {
public:
    // start: the first command's offset from ID_FILE_MRU_FILE1.
    CRecentFileList(UINT start, const QString& section, const QString& entryFormat, int size,
                    int maxDisplayLength = 32);
    virtual ~CRecentFileList() = default;

    virtual void Add(const QString& path);
    virtual void Remove(int index);
    int GetSize() const { return static_cast<int>(entries_.size()); }
    // The entry at index ("" past the end); a reference so callers may
    // replace it in place.
    QString& operator[](int index);
    // The text shown for an entry: the file name for a file in current, else
    // the path shortened in its middle to maxLength characters.
    bool GetDisplayName(QString& text, int index, const QString& current, bool atLeastName = true) const;

    virtual void ReadList();
    virtual void WriteList();
    // Fills the menu of the update in place of its item.
    virtual void UpdateMenu(CCmdUI* cmdUI);

    UINT m_nStart;
    QString m_strSectionName;
    QString m_strEntryFormat;
    int m_nMaxDisplayLength;
    // The folder the menu's names are shown relative to; empty: the
    // process's working folder.
    QString m_strCurrentFolder;

private:
    QString entryName(int index) const;
    std::vector<QString> entries_; // always m_nSize long; unused entries are empty
    QString original_;             // the item's text while the list is empty
};
