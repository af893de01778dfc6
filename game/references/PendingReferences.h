#pragma once
#include <cstddef>
#include <vector>

class BaseComponent;
class GenericPointerRef;

// The reference fields read from the current file or prefab, waiting for
// every component of it to exist. One file or prefab is read at a time,
// each followed by its own Drain.
class PendingReferences final
{
public:
    static void Add(GenericPointerRef* pReference, int id, const BaseComponent* pOwner);
    // Resolve every entry in order (skipping those whose holder has been
    // destroyed since), then ClearCache every entry, then empty the queue.
    static void Drain();
    static std::size_t Count();

    // Added to every id read while a prefab instance is read; 0 otherwise.
    static int GetIdOffset();
    static void SetIdOffset(int offset);
    // id + offset, wrapping in 32 bits (the offset spans the whole int range).
    static int ApplyIdOffset(int id);

private:
    struct Entry
    {
        GenericPointerRef* pReference;
        int Id;
        const BaseComponent* pOwner;
    };
    static std::vector<Entry>& Queue();
    static int s_IdOffset;
};
