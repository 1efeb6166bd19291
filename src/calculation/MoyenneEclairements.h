#pragma once
// The lighting maps averaged last: the paths of the result files the last averaging read. The
// averaging fills the list; the lighting map's report names its files.
#include <string>
#include <vector>

// The list, empty until an averaging runs. Message-loop thread only.
std::vector<std::string>& GetCartographiesMoyennees();
