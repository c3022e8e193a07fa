// Every entry of the two archives, in the order they are stored: the interface archive's in
// the order the viewer loads them at start-up, the pack archive's modules first and then the
// pictures, both in the manifest's order.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> InterfaceEntries();
std::vector<std::string> PackEntries();
