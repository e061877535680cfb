// Numbers given straight to a loader, and what only looks like one.
#include "plain/plain.h"

void plainUses(Texts& texts, CWnd& wnd)
{
    texts.add(LoadStringToWstr(9001));                    // 9001 reported: a number given to a loader
    texts.add(LoadStringToWstr(9002));                    // in the table
    texts.add(AfxLoadString(static_cast<UINT>(0x2333u))); // 9011 reported: a cast hexadecimal number
    texts.add(LoadStringToWstr(0));                       // no string: the "none" of an id
    wnd.ShowMessageBox(9003, MB_OK);                      // 9003 reported: an id overload of a loader
    wnd.ShowMessageBox(texts.first(), MB_OK);             // a text overload
    texts.list().to_wstring(9101); // a lower-case member chained on a result is the library's own
    // LoadStringToWstr(9102) in a comment,
    texts.add(QStringLiteral("LoadStringToWstr(9103)")); // and in a string literal
}
