// Making the two archives from the staging folder with `zyt create`.
#pragma once

#include <string>

// Runs the tool twice: "iface.dat" (not solid) and "varoroz1.rar" (solid, with audio mode
// where it packs picture data better), both with the normal method: the best one packs the
// pack a mere 2 % smaller in six times the time. False (with a message) when the tool fails.
bool MakeArchives(const std::string& zyt, const std::string& staging, const std::string& out);
