#pragma once
// A checked printf for texts that come from a data file: each conversion must match the type of
// its argument, and %n is refused, so that a bad text can never read or write past what the
// caller passed.
#include <span>
#include <string>
#include <string_view>
#include <variant>

// One argument of a formatted text: an integer, a real or a text (code page 1252).
class CArgumentTexte {
public:
    CArgumentTexte(int v) : m_Valeur(static_cast<long long>(v)) {}
    CArgumentTexte(long v) : m_Valeur(static_cast<long long>(v)) {}
    CArgumentTexte(long long v) : m_Valeur(v) {}
    CArgumentTexte(unsigned v) : m_Valeur(static_cast<long long>(v)) {}
    CArgumentTexte(unsigned long v) : m_Valeur(static_cast<long long>(v)) {}
    CArgumentTexte(char v) : m_Valeur(static_cast<long long>(static_cast<unsigned char>(v))) {}
    CArgumentTexte(double v) : m_Valeur(v) {}
    CArgumentTexte(const char* v) : m_Valeur(std::string(v ? v : "")) {}
    CArgumentTexte(std::string v) : m_Valeur(std::move(v)) {}
    CArgumentTexte(std::string_view v) : m_Valeur(std::string(v)) {}

    const std::variant<long long, double, std::string>& Valeur() const { return m_Valeur; }

private:
    std::variant<long long, double, std::string> m_Valeur;
};

// Formats like printf. Integer conversions (d i u o x X c, with hh h l ll j z t q length
// modifiers, which cut the value as printf would) take an integer; real conversions
// (f F e E g G a A, with l or L) take a real; %s takes a text (%ls is refused);
// "%%" gives "%"; a "*" width or precision takes an integer. Refused (false, resultat emptied):
// %n, an unknown conversion, a conversion whose argument has another type, or fewer arguments
// than conversions. Arguments left over are ignored, as printf does. The result is cut to
// tailleMax characters.
bool FormaterTexte(std::string_view format, std::span<const CArgumentTexte> arguments,
                   std::string& resultat, size_t tailleMax = 4999);
