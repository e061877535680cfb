// Text and binary files of common on the class library's files.
//
// TxtFileOpen opens a file of lines for reading and writing, creates it when
// missing and never truncates it, under an exclusive lock (a file another
// holder has locked answers false). Reading follows the settings reader: a
// byte-order mark, else UTF-8 when the bytes are UTF-8, else CP932; a new or
// plain ASCII file takes the encoding asked for. Lines end in CR LF on disk.
//
// BinFileOpen gives a CFile whose reads see the file and whose writes go to
// a temporary copy in the same folder; BinFileClose puts the copy, cut where
// the writes ended, in the file's place when anything was written and the
// result differs from the old content, so an interrupted or failed write (no
// BinFileClose) keeps the old file and a load never touches it.
#pragma once

#include "afx/file/stdio_file.h"
#include "common/file/file.h"
#include "common/fos/wpath.h"

namespace Kestrova {

bool TxtFileOpen(CStdioFile& file, const fos::wpath_class& path,
                 CStdioFile::Encoding encoding = CStdioFile::Encoding::SystemCodePage);
void TxtFileClose(CStdioFile& file);

// within: the cut the file lies in, or File::Bound::usersOwnFile() for the
// user's own file outside any cut (a link in its place is then replaced
// where it points); the copy is put in the file's place within it alone.
bool BinFileOpen(CFile& file, const fos::wpath_class& path, const File::Bound& within);
// False when the new content could not replace the old (the old stays).
bool BinFileClose(CFile& file);

} // namespace Kestrova
