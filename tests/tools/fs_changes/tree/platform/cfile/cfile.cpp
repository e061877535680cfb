/*
 * Opens files through CFile and CStdioFile; the opens with a writing or creating mode are marked
 * and the modeRead one is not.
 */
#include "afx/file/file.h"

void changes(const QString& path, unsigned flags)
{
    CFile file;
    file.Open(path, CFile::modeWrite | CFile::shareExclusive);                     // reported: CFile::Open
    file.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary); // reported: CFile::Open
    // The value of flags is not known at the call, so a writing mode cannot be ruled out.
    file.Open(path, flags);                                                        // reported: CFile::Open
    // Constructing with a path and a mode is marked under the same name as Open.
    CFile made(path, CFile::modeCreate | CFile::modeWrite);                        // reported: CFile::Open
    CStdioFile text;
    text.Open(path, CFile::modeWrite | CFile::typeText); // reported: CFile::Open
}

void reads(const QString& path)
{
    CFile file;
    file.Open(path, CFile::modeRead | CFile::shareDenyWrite);
}
