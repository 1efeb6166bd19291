#pragma once
// Code page 1252, the 8-bit text of every file of the system, converted only where text meets
// the outside (the window toolkit, the terminal).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cp1252 {

// Code points of the bytes 0x80 to 0x9F. The five bytes Windows leaves unassigned (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same number, as Windows converts them, so that
// they survive a round trip.
inline constexpr std::array<char16_t, 32> kPlage80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of a code point, or -1 when code page 1252 has none.
constexpr int Octet(char32_t point) {
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) return static_cast<int>(point);
    for (size_t i = 0; i < kPlage80.size(); ++i)
        if (kPlage80[i] == point) return static_cast<int>(0x80 + i);
    return -1;
}

// A UTF-8 literal converted to code page 1252 while compiling; a character the code page lacks
// or a broken sequence stops the compilation.
template <size_t N>
struct SLitteral {
    char Texte[N] = {};
    consteval SLitteral(const char (&utf8)[N]) {
        size_t sortie = 0;
        for (size_t i = 0; i + 1 < N;) {
            const auto octet = static_cast<unsigned char>(utf8[i]);
            char32_t point = octet;
            size_t suite = 0;
            if (octet >= 0xE0) {
                point = octet & 0x0F;
                suite = 2;
            } else if (octet >= 0xC0) {
                point = octet & 0x1F;
                suite = 1;
            } else if (octet >= 0x80) {
                throw "broken UTF-8";
            }
            for (size_t k = 1; k <= suite; ++k) {
                const auto c = static_cast<unsigned char>(utf8[i + k]);
                if ((c & 0xC0) != 0x80) throw "broken UTF-8";
                point = (point << 6) | (c & 0x3F);
            }
            const int code = Octet(point);
            if (code < 0) throw "no such character in code page 1252";
            Texte[sortie++] = static_cast<char>(code);
            i += suite + 1;
        }
    }
};

}  // namespace cp1252

// "mémoire"_cp1252: the literal's text in code page 1252, for the files and messages that hold it.
template <cp1252::SLitteral L>
constexpr const char* operator""_cp1252() {
    return L.Texte;
}

// Both decode the escape of TexteDeChemin back to its character.
std::string Cp1252VersUtf8(std::string_view texte);
// Characters without a code in 1252 become "?"; an invalid UTF-8 sequence also gives "?".
std::string Utf8VersCp1252(std::string_view texte);
std::u16string Cp1252VersUtf16(std::string_view texte);
std::string Utf16VersCp1252(std::u16string_view texte);

// Paths are the system's bytes (UTF-8 here) from end to end: opened, stored and handed on as
// they are, and converted only to be named in a text of the program. TexteDeChemin gives the
// path as code page 1252 text to show or put in a message; a character the code page lacks
// (or a byte that is no UTF-8) is carried as kEchappementChemin, its code point in hex and ";",
// which VersQ and Cp1252VersUtf8 turn back into the character. The lead byte is one Windows
// leaves unassigned: no typed text holds it.
inline constexpr char kEchappementChemin = '\x81';
std::string TexteDeChemin(std::string_view chemin);
// A text of a file that its user writes by hand, in code page 1252 ("ANSI") or in UTF-8, as
// program text to name in a message, as they wrote it: read as UTF-8 when it is valid UTF-8,
// as code page 1252 otherwise (an accented letter of code page 1252 is no valid UTF-8). A
// character the code page lacks is carried as TexteDeChemin carries it; a control character or
// byte-order mark, which a message cannot show, becomes U+FFFD. At most caracteresMax
// characters, then "..." when some were left out.
std::string TexteDeFichier(std::string_view texte, size_t caracteresMax = std::string_view::npos);
// The path in code page 1252, for a format that holds only that code page; false when one of
// its characters has no code there (the caller refuses the path, naming it).
bool CheminEnCp1252(std::string_view chemin, std::string& texte);
// A path read from a code page 1252 format, as the system's bytes.
std::string CheminDepuisCp1252(std::string_view texte);

// The capital of a letter of the code page (the accented ones, Š, Œ, Ž and ÿ included); any other
// byte as it is. ß and µ have no capital in the code page and stay.
char Cp1252EnMajuscule(char c);
// The same text whatever the case of its letters, as names typed in upper case are compared
// with names from elsewhere.
bool EgalSansCasseCp1252(std::string_view a, std::string_view b);
