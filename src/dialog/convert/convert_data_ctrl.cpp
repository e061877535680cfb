#include "dialog/convert/convert_data_ctrl.h"

#include "common/strings/text.h"

namespace Kestrova {

ConvertDataCtrl::ConvertDataCtrl(ConvertData* data, CWnd* owner) : m_data(data), m_owner(owner), m_arrow(to_wstring(6323))
{
}

} // namespace Kestrova
