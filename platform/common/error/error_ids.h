// String ids of common's errors and messages, in the launcher's string
// table (resources/strings/ja.txt), from a range no other text uses
// (24576..24639).
#pragma once

// The kinds of a caught exception, as the catch ladder reports them.
inline constexpr unsigned g_IDS_EXCEPTION = 24576;
inline constexpr unsigned g_IDS_EXCEPTION_FILE = 24577;
inline constexpr unsigned g_IDS_EXCEPTION_OLE_DISPATCH = 24578;
inline constexpr unsigned g_IDS_EXCEPTION_BAD_ALLOC = 24579;

namespace Kestrova::ErrorText {

// A thrown value of a kind the ladder does not know.
inline constexpr unsigned unknownException = 24580;

// Texts of the result codes we define.
inline constexpr unsigned resultOk = 24592;
inline constexpr unsigned resultFail = 24593;
inline constexpr unsigned resultOutOfMemory = 24594;
inline constexpr unsigned resultInvalidArg = 24595;
inline constexpr unsigned resultPointer = 24596;
inline constexpr unsigned resultNoInterface = 24597;
inline constexpr unsigned resultFileNotFound = 24598;

// The error window.
inline constexpr unsigned errorWindowTitle = 24608;
inline constexpr unsigned errorColumnOperation = 24609;
inline constexpr unsigned errorColumnTime = 24610;
inline constexpr unsigned errorColumnText = 24611;
inline constexpr unsigned errorCopy = 24612;
inline constexpr unsigned errorClear = 24613;
inline constexpr unsigned errorClose = 24614;

// The progress window.
inline constexpr unsigned progressTitle = 24624;
inline constexpr unsigned progressCancel = 24625;

// Files: a name on disk that is no UTF-8, a folder that cannot be written,
// text written with "?" for characters the system code page lacks.
inline constexpr unsigned fileNameNotUtf8 = 24632;
inline constexpr unsigned folderNotWritable = 24633;
inline constexpr unsigned textLacksCodePage = 24634;

// The line after the names a list of names leaves out ("and %1 more").
inline constexpr unsigned moreNames = 24635;
// A file name past the file system's 255 bytes.
inline constexpr unsigned fileNameTooLong = 24636;
// A change refused because the folder it was bound to (the open cut, an
// output folder) was moved or replaced while it was open.
inline constexpr unsigned boundFolderReplaced = 24638;

} // namespace Kestrova::ErrorText
