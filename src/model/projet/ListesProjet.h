#pragma once
// The shape of the project's entity lists, as the helpers of the project's sources take them.
// Included by those sources only.
#include <memory>
#include <vector>

template <class T>
using Liste = std::vector<std::unique_ptr<T>>;
