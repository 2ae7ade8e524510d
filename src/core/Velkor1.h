#pragma once

#include "core/RecordParts.h"

// The one shared state record, owned by the application and made of its owners' parts
// (core/RecordParts.h), so every field reads by its historic name: state.RxMarkCount. Before
// start-up every text is empty and every number 0. The application hands each subsystem the
// parts it uses, never the whole record.
struct Velkor1 : CodesPart, KeyerPart, WordCountPart, ReaderPart, TextPart, PortPart, ActivityPart, ErrorPart,
                 SelectionPart, PalettePart {
    using Count = RecordCount;
};
