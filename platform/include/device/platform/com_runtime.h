// The device's COM runtime: class identifiers in their registry form, BSTR strings, thread
// initialisation, and object creation from in-process servers or from classes built into the
// running program.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com.h"
#include "platform/home.h"

namespace platform::com {

constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9);

// Where CoCreateInstance may look for a class. The device has in-process servers only, so the
// value is accepted as given.
constexpr uint32_t CLSCTX_INPROC_SERVER = 1;

// "{7F0C58E9-4F30-47BB-9693-D778E999C433}": braces around 8-4-4-4-12 hex digits, in any case.
// nullopt for any other form.
std::optional<GUID> ParseGuid(std::u16string_view text);
// The registry form with upper-case hex digits.
std::u16string FormatGuid(const GUID& guid);

// A BSTR points at its characters; a 32-bit byte count sits just before them and a zero after
// them. A null BSTR is the empty string.
BSTR SysAllocString(const char16_t* text);
// Copies length characters, or leaves them zero when text is null.
BSTR SysAllocStringLen(const char16_t* text, uint32_t length);
void SysFreeString(BSTR text);
uint32_t SysStringLen(BSTR text);

struct BstrFree {
  void operator()(BSTR text) const { SysFreeString(text); }
};
using UniqueBstr = std::unique_ptr<char16_t, BstrFree>;

// Thread initialisation: counted per thread and otherwise without effect. The first call on a
// thread gives S_OK, further calls S_FALSE, as each needs its own CoUninitialize.
HRESULT CoInitialize();
void CoUninitialize();

// Creates an object of a class. A class built into the running program is used first; otherwise
// HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 names the server module by its device path. A
// server module is loaded once and stays loaded until CoFreeUnusedLibraries finds it unused.
// REGDB_E_CLASSNOTREG when the class is not registered, CO_E_DLLNOTFOUND when its module cannot
// be loaded, CO_E_ERRORINDLL when it has no DllGetClassObject; the server's own failures
// (CLASS_E_CLASSNOTAVAILABLE, CLASS_E_NOAGGREGATION, E_NOINTERFACE) are passed on unchanged.
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, uint32_t context, const IID& iid,
                         void** out);

// Unloads every server module whose DllCanUnloadNow gives S_OK. A module without that export
// stays loaded.
void CoFreeUnusedLibraries();

}  // namespace platform::com
