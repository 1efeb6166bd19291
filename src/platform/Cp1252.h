#pragma once
// Code page 1252, the 8-bit text of every file of the system, converted only where text meets
// the outside (the window toolkit, the terminal).
#include <string>
#include <string_view>

std::string Cp1252VersUtf8(std::string_view texte);
// Characters without a code in 1252 become "?"; an invalid UTF-8 sequence also gives "?".
std::string Utf8VersCp1252(std::string_view texte);
// A constant text written in UTF-8, in code page 1252 in storage that is never freed: it can be
// kept as a "const char*", read by a signal handler, and outlives the static objects that exit()
// destroys. For constants only: every call allocates anew.
const char* ConstanteCp1252(std::string_view utf8);
std::u16string Cp1252VersUtf16(std::string_view texte);
std::string Utf16VersCp1252(std::u16string_view texte);
