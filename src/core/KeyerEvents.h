#pragma once

#include "core/KeyedItem.h"

// What the keyer tells whoever shows its work as it takes each character and word space on:
// called on the thread that hands them to the keyer, before they are on the line. The main
// window's sending view counts the words and hides the busy notice from them; a keyer that no
// window watches is given these, which do nothing.
class KeyerEvents {
public:
    virtual ~KeyerEvents() = default;

    // A character was taken on, as the item handed it (its code may be empty).
    virtual void characterSent(const KeyedItem& /*item*/) {}
    // A word space was taken on, handed as one or as a character of text without a code.
    virtual void wordGapSent() {}
};
