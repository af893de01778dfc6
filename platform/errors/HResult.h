/*
 * Defines the 32-bit result type, its named codes, and the helpers that build, split and test
 * them. A code's high bit makes it negative, which is how SUCCEEDED and FAILED tell failure from
 * success. Win32 error numbers become results through HResultFromWin32, and HResultFacility reads
 * the facility field back out.
 */
#pragma once
#include <cstdint>

// Result codes of the platform layers: 32-bit values, negative means failure;
// the engine compares them against the named codes below.
using HRESULT = std::int32_t;

// Reinterprets the 32 bits as signed, so any constant with the high bit set, such as 0x80004005,
// compares below zero and counts as a failure.
constexpr HRESULT MakeHResult(std::uint32_t bits) { return static_cast<HRESULT>(bits); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001u);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002u);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003u);
constexpr HRESULT E_ABORT = MakeHResult(0x80004004u);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005u);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005u);
constexpr HRESULT E_HANDLE = MakeHResult(0x80070006u);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057u);

// Win32 error codes, carried in HRESULTs of the Win32 facility.
constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
constexpr std::uint32_t ERROR_PATH_NOT_FOUND = 3;
constexpr std::uint32_t ERROR_INVALID_DATA = 13;
constexpr std::uint32_t ERROR_NOT_SUPPORTED = 50;
constexpr std::uint32_t ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr std::uint32_t ERROR_CANNOT_FIND_WND_CLASS = 1407;

constexpr std::uint32_t FACILITY_WIN32 = 7;
constexpr std::uint32_t FACILITY_WINDOWS = 8;
constexpr std::uint32_t FACILITY_DXGI = 0x87A;
constexpr std::uint32_t FACILITY_D3D11 = 0x87C;

// Zero stays S_OK. Any other number keeps only its low 16 bits, gains facility 7 and the high bit.
// For example, 5 becomes 0x80070005, equal to E_ACCESSDENIED, and 0x12345 keeps only 0x2345.
constexpr HRESULT HResultFromWin32(std::uint32_t code)
{
    return code == 0 ? S_OK : MakeHResult((code & 0xFFFFu) | (FACILITY_WIN32 << 16) | 0x80000000u);
}
// The facility is 13 bits wide. For DXGI_ERROR_NOT_FOUND, 0x887A0002 shifted right by 16 is
// 0x887A, and masking that gives 0x87A, which is FACILITY_DXGI.
constexpr std::uint32_t HResultFacility(HRESULT hr) { return (static_cast<std::uint32_t>(hr) >> 16) & 0x1FFFu; }

// Graphics-layer results.
constexpr HRESULT DXGI_ERROR_INVALID_CALL = MakeHResult(0x887A0001u);
constexpr HRESULT DXGI_ERROR_NOT_FOUND = MakeHResult(0x887A0002u);
constexpr HRESULT DXGI_ERROR_UNSUPPORTED = MakeHResult(0x887A0004u);
constexpr HRESULT DXGI_ERROR_DEVICE_REMOVED = MakeHResult(0x887A0005u);
constexpr HRESULT D3D11_ERROR_FILE_NOT_FOUND = MakeHResult(0x887C0002u);

// Any non-negative code succeeds, so S_FALSE (1) counts as success just as S_OK does.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
