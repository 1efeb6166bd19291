#pragma once
// Character classes that do not depend on the process locale, shared by the parsers of the
// platform layer.

// '0' to '9' only: a digit of another script or locale never counts.
inline bool EstChiffreDecimal(char c) { return c >= '0' && c <= '9'; }
// A blank between the words of a line: a space or a tab.
inline bool EstEspaceOuTabulation(char c) { return c == ' ' || c == '\t'; }
