#pragma once
// How the command-line tools write what the registry says about a number.

#include "registry/registry_database.h"

#include <nlohmann/json.hpp>

namespace quillory::registrytool {

// {number, name, kind, registered, cancelled, expired, status}: dates "YYYY-MM-DD", and null
// for what the registry does not hold.
nlohmann::ordered_json checkRecord(const registry::RegistrationCheck& check);

// {number, status, name}, name null when the number is not in the data.
nlohmann::ordered_json shortCheckRecord(const registry::RegistrationCheck& check);

}  // namespace quillory::registrytool
