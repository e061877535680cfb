/*
 * Carries wide strings and paths through the QString DDX_Text, writing the value back only on
 * saving; a path also loses its outer blanks.
 */
#include "common/ui/ui_dialog.h"

void DDX_Text(CDataExchange* dx, UINT id, std::wstring& value)
{
    QString text = QString::fromStdWString(value);
    DDX_Text(dx, id, text);
    if (dx->m_bSaveAndValidate)
        value = text.toStdWString();
}

void DDX_Text(CDataExchange* dx, UINT id, Kestrova::fos::wpath_class& value)
{
    QString text = value.toQString();
    DDX_Text(dx, id, text);
    if (dx->m_bSaveAndValidate)
        value = Kestrova::fos::wpath_class(text.trimmed());
}
