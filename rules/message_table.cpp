/*
 * Merges the three subsystem rule lists into one array indexed by id minus kFirstGameMsg, so a
 * lookup costs one range check and one read.
 */
#include "rules/message_table.h"

#include <array>

namespace {

using Index = std::array<const MessageRule*, kLastGameMsg - kFirstGameMsg + 1>;

Index buildIndex() {
    Index index{};
    for (MessageRuleSpan span : {setupMessageRules(), turnMessageRules(), playMessageRules()})
        for (int i = 0; i < span.nCount; ++i) index[span.pRules[i].nId - kFirstGameMsg] = &span.pRules[i];
    return index;
}

} // namespace

const MessageRule* findMessageRule(int16_t id) {
    static const Index index = buildIndex();
    if (id < kFirstGameMsg || id > kLastGameMsg) return nullptr;
    return index[id - kFirstGameMsg];
}
