#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What one level load may hold of the things a level's files can multiply:
// every bound per file (a file's size, an emitter's pool, a picture's size)
// still lets many files add up to gigabytes. The parts that make such things
// take them from here before they make them (prefab instances their objects,
// emitters their particles, the texture loader the pictures a level uses,
// the scene and prefab readers what parsing allocates), and what does not fit
// is left out. The first refusal of each kind in a load is logged once as a
// warning that names what asked, the budget and the level; the rest of that
// load's refusals of the kind are silent. Each load starts afresh, and what a
// part frees while its load lasts returns to the budget. Window thread only.
class LevelBudget final
{
public:
    enum class Kind : std::uint8_t
    {
        Objects,       // objects made by prefab instances (spawns included), while they live
        Particles,     // particles of every emitter, while the emitter lives
        PictureBytes,  // decoded pictures the level uses (each counted once per load)
        DocumentBytes, // what parsing the level's scene and prefab files allocates, while held
    };
    static constexpr std::size_t KindCount = 4;

    // The most of each kind one load holds. The defaults hold every shipped
    // level a hundred times over and stay well inside a small machine's memory.
    struct Limits
    {
        std::array<std::uint64_t, KindCount> Amounts{8192, 1000000, 512ull << 20, 256ull << 20};

        std::uint64_t& operator[](Kind kind) { return Amounts[static_cast<std::size_t>(kind)]; }
        std::uint64_t operator[](Kind kind) const { return Amounts[static_cast<std::size_t>(kind)]; }
        // Nothing is ever refused (and parsing is not watched).
        static Limits Unlimited();
    };
    static constexpr std::uint64_t NoLimit = UINT64_MAX;

    // Some of one kind, taken in one load: given back when released or
    // destroyed, to that load only (a later load has started afresh). Moves,
    // never copies.
    class Grant
    {
    public:
        Grant() = default;
        ~Grant() { Release(); }
        Grant(Grant&& other) noexcept;
        Grant& operator=(Grant&& other) noexcept;
        Grant(const Grant&) = delete;
        Grant& operator=(const Grant&) = delete;

        std::uint64_t GetAmount() const { return m_Amount; }
        explicit operator bool() const { return m_Amount > 0; }
        void Release()
        {
            if (m_Amount > 0)
                GiveBack();
        }
        // Moves count of this grant (what it holds, when less) into a grant of
        // its own: a part takes for a whole and hands a share to each piece.
        Grant Split(std::uint64_t count);

    private:
        friend class LevelBudget;
        void GiveBack();

        std::uint64_t m_Amount = 0;
        std::uint32_t m_Load = 0;
        Kind m_Kind = Kind::Objects;
    };

    LevelBudget() = delete;

    static void SetLimits(const Limits& limits);
    static const Limits& GetLimits();
    // Tests and benchmarks set limits of their own for a while.
    class LimitsScope
    {
    public:
        explicit LimitsScope(const Limits& limits);
        ~LimitsScope();
        LimitsScope(const LimitsScope&) = delete;
        LimitsScope& operator=(const LimitsScope&) = delete;

    private:
        Limits m_Previous;
    };

    // A load of the level at path begins: nothing is held, nothing was told.
    static void BeginLoad(std::wstring_view level);
    // Counts the loads begun; grants hold the number of theirs.
    static std::uint32_t GetLoad();
    static const std::wstring& GetLevel();
    static std::uint64_t GetUsed(Kind kind);
    // What is left of the kind in this load (NoLimit when it has none).
    static std::uint64_t GetLeft(Kind kind);

    // All of amount, or an empty grant when it does not fit; describe() says
    // what asked ("prefab file x.json"), called only for a refusal to tell.
    template <class Describe>
    static Grant Take(Kind kind, std::uint64_t amount, Describe&& describe)
    {
        const std::uint64_t left = GetLeft(kind);
        Grant grant = TakeQuietly(kind, amount, amount);
        if (grant.GetAmount() < amount)
            Refuse(kind, amount, left, describe());
        return grant;
    }
    // As much of amount as is left: less than asked is a refusal as above.
    template <class Describe>
    static Grant TakeUpTo(Kind kind, std::uint64_t amount, Describe&& describe)
    {
        const std::uint64_t left = GetLeft(kind);
        Grant grant = TakeQuietly(kind, amount, 0);
        if (grant.GetAmount() < amount)
            Refuse(kind, amount, left, describe());
        return grant;
    }
    // amount, or (when less than least is left) nothing; no message.
    static Grant TakeQuietly(Kind kind, std::uint64_t amount, std::uint64_t least);
    // Tells that what asked for amount, with left left, did not get it all,
    // when it is the first refusal of the kind in this load (and not the same
    // words as the last load's: the game reads its first level twice at
    // start-up).
    static void Refuse(Kind kind, std::uint64_t amount, std::uint64_t left, const std::wstring& what);
};
