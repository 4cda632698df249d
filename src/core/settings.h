#pragma once
// The library's own settings (role password, service addresses, tokens). They
// come from the environment or from a configuration file, never from the code.
//
// Lookup of a setting named "role_password":
//   1. the environment variable COBRANCA_ROLE_PASSWORD (upper case, "COBRANCA_" prefix);
//   2. the file named by COBRANCA_CONFIG, else $XDG_CONFIG_HOME/cobranca/cobranca.conf
//      (else ~/.config/cobranca/cobranca.conf): lines "name = value", '#' comments.
#include <optional>
#include <string>

namespace cob {

std::optional<std::string> setting(const std::string& name);
// The file the settings are read from (and written to).
std::string settingsFilePath();
// Stores a setting in the settings file (created with mode 0600), replacing an
// earlier value. Throws IoError when the file cannot be written.
void storeSetting(const std::string& name, const std::string& value);

}  // namespace cob
