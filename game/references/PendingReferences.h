#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class BaseComponent;
class GenericPointerRef;

// The reference fields read from the current file or prefab, waiting for
// every component of it to exist. One file or prefab is read at a time,
// each followed by its own Drain.
class PendingReferences final
{
public:
    // A reference whose id names a live component of another kind than it
    // takes (its own holder, maybe): it is left empty.
    struct WrongKind
    {
        const BaseComponent* pHolder; // null when the queue was given none
        std::string Key;              // the member that holds the id
        int FileId;                   // the id as the file wrote it
        const BaseComponent* pFound;  // what the id names
        const char* pWanted;          // the kind the reference takes, in words
    };

    // Queues the reference with the id read from the file under key (the id
    // offset is added here); pOwner is the component holding the field.
    static void Add(GenericPointerRef* pReference, int fileId, const BaseComponent* pOwner, std::string_view key = {});
    // Resolve every entry in order (skipping those whose holder has been
    // destroyed since), then ClearCache every entry, then empty the queue.
    // Returns the references whose id named a component of the wrong kind,
    // in queue order (holders and targets alive when it returns).
    static std::vector<WrongKind> Drain();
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
        int FileId;
        const BaseComponent* pOwner;
        std::string Key;
    };
    static std::vector<Entry>& Queue();
    static int s_IdOffset;
};
