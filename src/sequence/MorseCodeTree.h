#pragma once

#include <array>
#include <vector>

// A character's code as the decode table numbers it: its count of elements and their pattern
// read as a binary number (dit 0, dah 1, first element highest).
struct MorseCode {
    int elements;
    int value;
};

// The codes that may be read, as a tree: node 0 is the empty code, and the node of a code has
// the node of the code one dit longer at 2 n + 1 and one dah longer at 2 n + 2, down to six
// elements.
class MorseCodeTree {
public:
    static constexpr int DeepestLevel = 6;
    static constexpr int NodeCount = (1 << (DeepestLevel + 1)) - 1;

    explicit MorseCodeTree(const std::vector<MorseCode>& characters);

    static int nodeOf(const MorseCode& code) { return (1 << code.elements) - 1 + code.value; }
    static MorseCode codeOf(int node);
    static int parentOf(int node) { return (node - 1) / 2; }
    static bool endsInDah(int node) { return (node - 1) % 2 == 1; }

    // The node is a character that may be read.
    bool isCharacter(int node) const { return character_[static_cast<std::size_t>(node)]; }
    // Some character lies at the node or below it.
    bool leadsToCharacter(int node) const { return leads_[static_cast<std::size_t>(node)]; }
    // Some character lies below the node: another element may follow.
    bool continues(int node) const;

private:
    std::array<bool, NodeCount> character_{};
    std::array<bool, NodeCount> leads_{};
};
