#pragma once
#include "game/references/PendingReferences.h"

#include <string>
#include <vector>

// Says which references of a file name a component of the wrong kind (a
// player spawner reference naming a sound, an event naming itself where
// another kind is wanted): the reference is left empty, and the level may
// miss what it would have done (no player), so the file, the holder, the
// key and the id are named in a WARNING, once per level load however many
// prefab instances read the same reference.
class ReferenceReport final
{
public:
    static void Tell(const std::wstring& file, const std::vector<PendingReferences::WrongKind>& wrong);
    // A level load begins: each reference is named again in it.
    static void BeginLoad();
};
