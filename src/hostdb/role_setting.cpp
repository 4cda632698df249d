// Where a new database's role password comes from: the library's setting, or,
// when none is configured, a new random one that becomes the setting so that
// the library can enable the role on the database it will open.
#include "core/settings.h"
#include "hostdb/host_database.h"

namespace cob::hostdb {

std::string rolePasswordForNewDatabase() {
    if (auto configured = cob::setting("role_password"); configured && !configured->empty()) return *configured;
    std::string password = generateRolePassword();
    cob::storeSetting("role_password", password);
    return password;
}

}  // namespace cob::hostdb
