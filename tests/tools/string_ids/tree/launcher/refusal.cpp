// And the launcher's.
QString refusal() { return LoadStringToWstr(9031); } // 9031 reported: a use in launcher/
