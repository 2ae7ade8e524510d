/*
 * Marks, from a list of codes, which nodes of the code tree are readable characters and which lie
 * on the way to one, and converts between a node and its code.
 */
#include "sequence/MorseCodeTree.h"

MorseCodeTree::MorseCodeTree(const std::vector<MorseCode>& characters)
{
    for (const MorseCode& code : characters) {
        // Codes outside one to six elements, or with a value needing more bits than their
        // elements, are skipped: two elements with value 4 would land on node 7, a node of the
        // next level.
        if (code.elements < 1 || code.elements > DeepestLevel || code.value < 0 || code.value >= (1 << code.elements))
            continue;
        int node = nodeOf(code);
        character_[static_cast<std::size_t>(node)] = true;
        // Every ancestor gets leads_ set, stopping before the root, which is set after the loop.
        for (; node > 0; node = parentOf(node))
            leads_[static_cast<std::size_t>(node)] = true;
        leads_[0] = true;
    }
}

MorseCode MorseCodeTree::codeOf(int node)
{
    int elements = 0;
    // The level is the largest count whose first node, 2^elements − 1, is at most the node: node 5
    // passes 1 and 3 but not 7, so two elements and value 5 + 1 − 4 = 2, dah then dit.
    while ((1 << (elements + 1)) - 1 <= node)
        ++elements;
    return {elements, node + 1 - (1 << elements)};
}

bool MorseCodeTree::continues(int node) const
{
    const int dit = 2 * node + 1;
    // Nodes at the deepest level would have children past NodeCount, so they never continue: node
    // 63 gives dit 127, which is not below 127.
    return dit + 1 < NodeCount && (leadsToCharacter(dit) || leadsToCharacter(dit + 1));
}
