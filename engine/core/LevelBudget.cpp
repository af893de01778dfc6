/*
 * Keeps one process-wide record of the limits, of what the current load has used of each kind, and
 * of what was last logged. BeginLoad bumps the load number and zeroes the usage. TakeQuietly adds
 * to the usage and stamps the grant with the load, and GiveBack subtracts only while that stamp
 * still matches, so a grant that outlives its load changes nothing. Refuse builds the warning and
 * logs it at most once per kind per load, staying silent when it repeats the last logged words
 * exactly.
 */
#include "engine/core/LevelBudget.h"

#include "engine/core/Logger.h"

#include <algorithm>
#include <utility>

namespace
{
struct State
{
    LevelBudget::Limits Limits;
    std::array<std::uint64_t, LevelBudget::KindCount> Used{};
    // Set by the first refusal of a kind in a load; cleared by BeginLoad.
    std::array<bool, LevelBudget::KindCount> ToldThisLoad{};
    // The last logged text of each kind, which BeginLoad leaves alone, so that Refuse can match a
    // repeat across loads.
    std::array<std::wstring, LevelBudget::KindCount> LastTold;
    std::wstring Level;
    // Grants of load 0 are those taken before the first level (the
    // renderers' own pictures at start-up).
    std::uint32_t Load = 0;
};

State& Budget()
{
    // Never destroyed: a grant held by something freed at exit still gives back.
    static State& state = *new State;
    return state;
}

std::size_t Index(LevelBudget::Kind kind) { return static_cast<std::size_t>(kind); }

bool IsBytes(LevelBudget::Kind kind)
{
    return kind == LevelBudget::Kind::PictureBytes || kind == LevelBudget::Kind::DocumentBytes;
}

// Bytes as they are below a KiB, in KiB below a MiB, else in MiB, rounded
// up (a refusal never reads "0 MiB asked for").
std::wstring Amount(LevelBudget::Kind kind, std::uint64_t amount)
{
    if (!IsBytes(kind))
        return std::to_wstring(amount);
    if (amount < (1ull << 10))
        return std::to_wstring(amount) + L" bytes";
    const auto rounded = [amount](std::uint64_t unit)
    { return std::to_wstring(amount / unit + (amount % unit ? 1 : 0)); };
    // 1536 bytes gives 1536 / 1024 = 1 with remainder 512, rounded up to "2 KiB"; 2097152 gives "2
    // MiB".
    return amount < (1ull << 20) ? rounded(1ull << 10) + L" KiB" : rounded(1ull << 20) + L" MiB";
}

const wchar_t* KindWords(LevelBudget::Kind kind)
{
    switch (kind)
    {
    case LevelBudget::Kind::Objects: return L"objects made by prefabs and spawns";
    case LevelBudget::Kind::Particles: return L"particles";
    case LevelBudget::Kind::PictureBytes: return L"of decoded pictures";
    case LevelBudget::Kind::DocumentBytes: return L"of parsed scene and prefab files";
    }
    return L"";
}
}

LevelBudget::Limits LevelBudget::Limits::Unlimited()
{
    Limits limits;
    limits.Amounts.fill(NoLimit);
    return limits;
}

LevelBudget::Grant::Grant(Grant&& other) noexcept
    : m_Amount(std::exchange(other.m_Amount, 0)), m_Load(other.m_Load), m_Kind(other.m_Kind)
{
}

LevelBudget::Grant& LevelBudget::Grant::operator=(Grant&& other) noexcept
{
    // Without this check a self-move would give the grant back and leave it empty.
    if (this != &other)
    {
        Release();
        m_Amount = std::exchange(other.m_Amount, 0);
        m_Load = other.m_Load;
        m_Kind = other.m_Kind;
    }
    return *this;
}

LevelBudget::Grant LevelBudget::Grant::Split(std::uint64_t count)
{
    Grant share;
    // Asking for more than is held moves all of it: a grant of 5 split by 8 gives a share of 5 and
    // keeps 0.
    share.m_Amount = std::min(count, m_Amount);
    share.m_Load = m_Load;
    share.m_Kind = m_Kind;
    m_Amount -= share.m_Amount;
    return share;
}

void LevelBudget::Grant::GiveBack()
{
    State& state = Budget();
    // A grant of an earlier load: that load's budget is gone.
    if (m_Load == state.Load)
    {
        std::uint64_t& used = state.Used[Index(m_Kind)];
        // The min keeps the count from wrapping below zero when the grant holds more than is
        // recorded as used.
        used -= std::min(used, m_Amount);
    }
    m_Amount = 0;
}

void LevelBudget::SetLimits(const Limits& limits) { Budget().Limits = limits; }

const LevelBudget::Limits& LevelBudget::GetLimits() { return Budget().Limits; }

LevelBudget::LimitsScope::LimitsScope(const Limits& limits) : m_Previous(GetLimits()) { SetLimits(limits); }

LevelBudget::LimitsScope::~LimitsScope() { SetLimits(m_Previous); }

void LevelBudget::BeginLoad(std::wstring_view level)
{
    State& state = Budget();
    // Grants stamped with the old number no longer give back to this load's counts.
    ++state.Load;
    state.Level = level;
    state.Used.fill(0);
    state.ToldThisLoad.fill(false);
}

std::uint32_t LevelBudget::GetLoad() { return Budget().Load; }

const std::wstring& LevelBudget::GetLevel() { return Budget().Level; }

std::uint64_t LevelBudget::GetUsed(Kind kind) { return Budget().Used[Index(kind)]; }

std::uint64_t LevelBudget::GetLeft(Kind kind)
{
    const State& state = Budget();
    const std::uint64_t limit = state.Limits[kind];
    if (limit == NoLimit)
        return NoLimit;
    const std::uint64_t used = state.Used[Index(kind)];
    // Usage above a limit that SetLimits lowered afterwards reads as 0 left rather than as a
    // wrapped value.
    return used < limit ? limit - used : 0;
}

LevelBudget::Grant LevelBudget::TakeQuietly(Kind kind, std::uint64_t amount, std::uint64_t least)
{
    Grant grant;
    const std::uint64_t taken = std::min(amount, GetLeft(kind));
    // With 3 left and 5 asked, Take (least 5) gets nothing and TakeUpTo (least 0) gets 3; nothing
    // left is always an empty grant.
    if (taken == 0 || taken < least)
        return grant;
    State& state = Budget();
    state.Used[Index(kind)] += taken;
    grant.m_Amount = taken;
    grant.m_Load = state.Load;
    grant.m_Kind = kind;
    return grant;
}

void LevelBudget::Refuse(Kind kind, std::uint64_t amount, std::uint64_t left, const std::wstring& what)
{
    State& state = Budget();
    const std::size_t index = Index(kind);
    if (state.ToldThisLoad[index])
        return;
    state.ToldThisLoad[index] = true;
    const std::wstring level = state.Level.empty() ? L"before any level" : state.Level;
    std::wstring text = L"Level budget of " + level + L": " + what + L" asks for " + Amount(kind, amount) + L" with " +
                        Amount(kind, left) + L" left of " + Amount(kind, state.Limits[kind]) + L" " + KindWords(kind) +
                        L"; what does not fit is left out";
    // ToldThisLoad is already set, so a repeat of the last logged words keeps this kind silent for
    // the rest of the load.
    if (text == state.LastTold[index])
        return;
    Logger::LogWarning(text);
    state.LastTold[index] = std::move(text);
}
