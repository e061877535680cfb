// The platform's files are checked too.
void warn(CWnd& wnd) { wnd.ShowMessageBox(9030); } // 9030 reported: a use in platform/
