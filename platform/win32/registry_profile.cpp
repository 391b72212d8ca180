#include "platform/win32/registry_profile.h"

#include "platform/win32/windows_api.h"

#include <cstring>

#include "platform/win32/wide_text.h"

namespace norvane::platform::win32 {

namespace {

// A value's type and bytes; nothing when the key or the value is missing.
std::optional<std::vector<uint8_t>> ReadValue(const std::wstring& key, const std::string& name,
                                              DWORD wantedType) {
    const std::wstring valueName = Widen(name);
    DWORD type = 0;
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), valueName.c_str(), RRF_RT_ANY, &type, nullptr,
                     &size) != ERROR_SUCCESS ||
        type != wantedType) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(size);
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), valueName.c_str(), RRF_RT_ANY, &type,
                     bytes.data(), &size) != ERROR_SUCCESS ||
        type != wantedType) {
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

void WriteValue(const std::wstring& key, const std::string& name, DWORD type, const void* data,
                size_t size) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS) {
        return;
    }
    RegSetValueExW(handle, Widen(name).c_str(), 0, type, static_cast<const BYTE*>(data),
                   static_cast<DWORD>(size));
    RegCloseKey(handle);
}

}  // namespace

std::string ExecutableName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos) {
        name.resize(dot);
    }
    return Narrow(name);
}

RegistryProfile::RegistryProfile() : RegistryProfile(ExecutableName()) {}

RegistryProfile::RegistryProfile(std::string application) : application(std::move(application)) {}

std::wstring RegistryProfile::SectionKey(const std::string& section) const {
    return L"Software\\TORVEX\\" + Widen(application) + L"\\" + Widen(section);
}

std::optional<std::vector<uint8_t>> RegistryProfile::GetBinary(const std::string& section,
                                                               const std::string& name) const {
    return ReadValue(SectionKey(section), name, REG_BINARY);
}

void RegistryProfile::WriteBinary(const std::string& section, const std::string& name,
                                  const std::vector<uint8_t>& value) {
    WriteValue(SectionKey(section), name, REG_BINARY, value.data(), value.size());
}

std::optional<int> RegistryProfile::GetInt(const std::string& section,
                                           const std::string& name) const {
    const auto bytes = ReadValue(SectionKey(section), name, REG_DWORD);
    if (!bytes || bytes->size() != sizeof(DWORD)) {
        return std::nullopt;
    }
    DWORD value = 0;
    std::memcpy(&value, bytes->data(), sizeof value);
    return static_cast<int>(value);
}

void RegistryProfile::WriteInt(const std::string& section, const std::string& name, int value) {
    const DWORD stored = static_cast<DWORD>(value);
    WriteValue(SectionKey(section), name, REG_DWORD, &stored, sizeof stored);
}

}  // namespace norvane::platform::win32
