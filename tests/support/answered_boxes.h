// Message boxes answered from a queue (Yes when it runs dry), their texts
// kept, through the class library's message box hook.
#pragma once

#include "afx/app/winapp.h"
#include "common/strings/string_table.h"

#include <QString>

#include <algorithm>
#include <deque>
#include <vector>

namespace Kestrova::Test {

class AnsweredBoxes {
public:
    AnsweredBoxes()
    {
        previous_ = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned type) {
            texts.push_back(text);
            types.push_back(type);
            if (answers.empty())
                return int(IDYES);
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~AnsweredBoxes() { AfxSetMessageBoxHook(previous_); }
    AnsweredBoxes(const AnsweredBoxes&) = delete;
    AnsweredBoxes& operator=(const AnsweredBoxes&) = delete;
    // A box began with the text of string id (up to its first "%").
    bool saw(unsigned id) const
    {
        const QString head = LoadStringToWstr(id).section(u'%', 0, 0).left(12);
        return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(head); });
    }
    std::deque<int> answers;
    std::vector<QString> texts;
    std::vector<unsigned> types; // with their icon bits

private:
    AfxMessageBoxHook previous_;
};

} // namespace Kestrova::Test
