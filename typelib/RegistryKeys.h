// The few operations registration and activation make on the registry
// store, by key path under a root ("CLSID\{...}\InprocServer32"): string
// values (REG_SZ, stored with their terminating zero), keys made, keys
// looked for, and trees deleted. Every handle opened is closed again.
#pragma once

#include <optional>
#include <string>

#include "platform/RegistryStore.h"

namespace vitrelle::typelib {

// The string value (name "" for the key's default value), or nullopt when
// the key or the value is missing or not a string.
std::optional<std::string> ReadString(platform::RegistryStore& store, platform::HKEY root,
                                      const std::string& key, const std::string& name);
bool KeyExists(platform::RegistryStore& store, platform::HKEY root, const std::string& key);

// Makes the key (and those on its path), and sets the value when a name is
// given (the default value for "").
platform::LSTATUS WriteKey(platform::RegistryStore& store, platform::HKEY root,
                           const std::string& key);
platform::LSTATUS WriteString(platform::RegistryStore& store, platform::HKEY root,
                              const std::string& key, const std::string& name,
                              const std::string& data);

// Deletes the key with what it holds; a key that is not there is no error.
platform::LSTATUS DeleteTree(platform::RegistryStore& store, platform::HKEY root,
                             const std::string& key);
// Deletes the key when it holds no subkey and no value; otherwise, or when
// it is not there, leaves everything as it is.
platform::LSTATUS DeleteIfEmpty(platform::RegistryStore& store, platform::HKEY root,
                                const std::string& key);

}  // namespace vitrelle::typelib
