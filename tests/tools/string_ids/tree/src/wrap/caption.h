// A wrapper declared in a header is called across the tree.
#pragma once

QString caption(unsigned id);
QString lineText(int code);

class Box {
public:
    QString Title(UINT id) const;
};

struct Entries {
    void append(unsigned id, const QString& text);
};
