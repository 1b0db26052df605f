#pragma once
#include <optional>
#include <string>

namespace standin {

// The demo service's own file beside the application's data: read whole, and
// replaced atomically (a temporary file written, synced and renamed over it,
// mode 0600), so a crash leaves the old state or the new, never half of one.
std::optional<std::string> readStateFile(const std::string& path);  // nullopt when missing or unreadable
bool writeStateFile(const std::string& path, const std::string& bytes);
// Moves a file that cannot be used aside (path + suffix) so a fresh start does not lose it.
void setStateFileAside(const std::string& path, const char* suffix = ".corrupt");
// Removes the temporary files an interrupted write left beside the file (path + ".tmp-*").
void clearStateLeftovers(const std::string& path);

}  // namespace standin
