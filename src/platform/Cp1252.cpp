/*
 * Converts text between code page 1252, UTF-8 and UTF-16, one character at a time: a reader
 * decodes a code point from the input and moves the index on, then a writer appends that code
 * point in the target encoding. Characters without a 1252 byte take one of two routes: the path
 * and file texts carry them as an escape that Cp1252VersUtf8 and Cp1252VersUtf16 decode again,
 * while Utf8VersCp1252 and Utf16VersCp1252 replace them with "?" for good. CheminEnCp1252 does
 * neither and refuses the text. The functions share no state, so they can be called in any order.
 */
#include "platform/Cp1252.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace {

constexpr char kInconnu = '?';

char32_t VersUnicode(unsigned char octet) {
    // The range test keeps the index within the table's 32 entries: 0x80 reads entry 0 and gives
    // U+20AC.
    if (octet >= 0x80 && octet <= 0x9F) return cp1252::kPlage80[octet - 0x80];
    return octet;  // ASCII, and 0xA0-0xFF as in Latin-1
}

char VersCp1252(char32_t point) {
    const int octet = cp1252::Octet(point);
    return octet < 0 ? kInconnu : static_cast<char>(octet);
}

// Expects a valid code point and checks nothing. U+20AC takes the three-byte branch and gives E2
// 82 AC.
void AjouterUtf8(std::string& sortie, char32_t point) {
    if (point < 0x80) {
        sortie += static_cast<char>(point);
    } else if (point < 0x800) {
        sortie += static_cast<char>(0xC0 | (point >> 6));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        sortie += static_cast<char>(0xE0 | (point >> 12));
        sortie += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    } else {  // beyond the basic plane: only a path's escaped character
        sortie += static_cast<char>(0xF0 | (point >> 18));
        sortie += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        sortie += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// Decodes one UTF-8 sequence at texte[i], advancing i. Nothing for an invalid sequence (bad lead
// byte, missing continuation, overlong form, surrogate, beyond U+10FFFF); i then moves past the
// lead byte and the continuation bytes that were read, so one fault gives one "?".
bool LireUtf8(std::string_view texte, size_t& i, char32_t& point) {
    // Reads before testing the size, so callers must pass i below texte.size().
    const unsigned char tete = static_cast<unsigned char>(texte[i++]);
    if (tete < 0x80) { point = tete; return true; }
    int suite = 0;
    char32_t minimum = 0;
    // C0 and C1 are left out because they could begin nothing but overlong forms; the other
    // overlong forms are caught by the minimum below.
    if (tete >= 0xC2 && tete <= 0xDF) { suite = 1; minimum = 0x80; point = tete & 0x1F; }
    else if (tete >= 0xE0 && tete <= 0xEF) { suite = 2; minimum = 0x800; point = tete & 0x0F; }
    else if (tete >= 0xF0 && tete <= 0xF4) { suite = 3; minimum = 0x10000; point = tete & 0x07; }
    else return false;
    for (int k = 0; k < suite; ++k) {
        if (i >= texte.size()) return false;
        const unsigned char octet = static_cast<unsigned char>(texte[i]);
        // The offending byte is not consumed, so it is read next as a lead byte: in E9 41, E9
        // fails and the "A" survives.
        if ((octet & 0xC0) != 0x80) return false;
        point = (point << 6) | (octet & 0x3F);
        ++i;
    }
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    return true;
}

// The escape of TexteDeChemin at texte[i]: its code point, and i moved past it. Nothing when
// the byte there begins no well-formed escape; the byte is then an ordinary character.
bool LireEchappement(std::string_view texte, size_t& i, char32_t& point) {
    if (texte[i] != kEchappementChemin) return false;
    size_t j = i + 1;
    char32_t valeur = 0;
    // At most six digits are read, so valeur cannot exceed 0xFFFFFF and never overflows before the
    // range test.
    while (j < texte.size() && j - i <= 6 && std::isxdigit(static_cast<unsigned char>(texte[j]))) {
        const char c = texte[j++];
        // Setting bit 0x20 lowers A-F, so both cases are accepted. The digits 3A9 give 3, then 58,
        // then 937, which is U+03A9.
        valeur = valeur * 16 + static_cast<char32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                                                             : (c | 0x20) - 'a' + 10);
    }
    // i has not moved yet, so after a refusal the caller can still read the same byte as a plain
    // character.
    if (j == i + 1 || j >= texte.size() || texte[j] != ';' || valeur > 0x10FFFF ||
        (valeur >= 0xD800 && valeur <= 0xDFFF))
        return false;
    point = valeur;
    i = j + 1;
    return true;
}

void AjouterUtf16(std::u16string& sortie, char32_t point) {
    if (point < 0x10000) {
        sortie += static_cast<char16_t>(point);
    } else {
        // The 20 bits left are split in two halves of ten: U+1F600 leaves 0xF600, which gives D83D
        // then DE00.
        point -= 0x10000;
        sortie += static_cast<char16_t>(0xD800 + (point >> 10));
        sortie += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
    }
}

// A character in program text: its byte, or the escape of TexteDeChemin.
void AjouterCaractere(std::string& sortie, char32_t point) {
    const int octet = cp1252::Octet(point);
    // The escape byte has a code of its own, U+0081, but written raw it could be taken for the
    // start of an escape; it is written as an escape too, with the digits 81.
    if (octet >= 0 && point != static_cast<char32_t>(static_cast<unsigned char>(kEchappementChemin))) {
        sortie += static_cast<char>(octet);
    } else {
        char tampon[16];
        std::snprintf(tampon, sizeof tampon, "%c%X;", kEchappementChemin, static_cast<unsigned>(point));
        sortie += tampon;
    }
}

// An empty or pure ASCII text counts as UTF-8; both readings give the same result there.
bool EstUtf8(std::string_view texte) {
    for (size_t i = 0; i < texte.size();) {
        char32_t point = 0;
        if (!LireUtf8(texte, i, point)) return false;
    }
    return true;
}

}  // namespace

std::string TexteDeChemin(std::string_view chemin) {
    std::string sortie;
    sortie.reserve(chemin.size());
    size_t i = 0;
    while (i < chemin.size()) {
        char32_t point = 0;
        // An invalid sequence becomes U+FFFD, which 1252 lacks, so it comes out as an escape; the
        // original bytes cannot be recovered from the text.
        if (!LireUtf8(chemin, i, point)) point = 0xFFFD;
        AjouterCaractere(sortie, point);
    }
    return sortie;
}

std::string TexteDeFichier(std::string_view texte, size_t caracteresMax) {
    // Judged on the whole text, beyond caracteresMax too: one invalid sequence anywhere makes all
    // of it read as 1252.
    const bool utf8 = EstUtf8(texte);
    std::string sortie;
    size_t i = 0, caracteres = 0;
    // The limit counts characters decoded, not bytes written: an escape of several bytes counts as
    // one.
    for (; i < texte.size() && caracteres < caracteresMax; ++caracteres) {
        char32_t point = 0;
        // The result can be ignored because EstUtf8 has already accepted every sequence.
        if (utf8) LireUtf8(texte, i, point);
        else point = VersUnicode(static_cast<unsigned char>(texte[i++]));
        // Line breaks count as controls here; the tab is the one character below 0x20 that is
        // kept.
        const bool controle = (point < 0x20 && point != '\t') || (point >= 0x7F && point < 0xA0) || point == 0xFEFF;
        AjouterCaractere(sortie, controle ? 0xFFFD : point);
    }
    if (i < texte.size()) sortie += "...";
    return sortie;
}

bool CheminEnCp1252(std::string_view chemin, std::string& texte) {
    std::string sortie;
    sortie.reserve(chemin.size());
    size_t i = 0;
    while (i < chemin.size()) {
        char32_t point = 0;
        if (!LireUtf8(chemin, i, point)) return false;
        const int octet = cp1252::Octet(point);
        if (octet < 0) return false;
        sortie += static_cast<char>(octet);
    }
    // Assigned at the very end, so the caller's texte is unchanged when the path is refused.
    texte = std::move(sortie);
    return true;
}

// Decodes no escape, as CheminEnCp1252 writes none: byte 0x81 is simply U+0081 here.
std::string CheminDepuisCp1252(std::string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size());
    for (char c : texte) AjouterUtf8(sortie, VersUnicode(static_cast<unsigned char>(c)));
    return sortie;
}

std::string Cp1252VersUtf8(std::string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size() + texte.size() / 4);
    for (size_t i = 0; i < texte.size();) {
        char32_t point = 0;
        // The escape is tried first; a 0x81 that begins none falls back to U+0081, so no input is
        // refused.
        if (!LireEchappement(texte, i, point)) point = VersUnicode(static_cast<unsigned char>(texte[i++]));
        AjouterUtf8(sortie, point);
    }
    return sortie;
}

std::string Utf8VersCp1252(std::string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size());
    size_t i = 0;
    while (i < texte.size()) {
        char32_t point = 0;
        // LireUtf8 moves i forward even when it fails, so the loop ends on any input.
        sortie += LireUtf8(texte, i, point) ? VersCp1252(point) : kInconnu;
    }
    return sortie;
}


std::u16string Cp1252VersUtf16(std::string_view texte) {
    std::u16string sortie;
    sortie.reserve(texte.size());
    for (size_t i = 0; i < texte.size();) {
        char32_t point = 0;
        if (!LireEchappement(texte, i, point)) point = VersUnicode(static_cast<unsigned char>(texte[i++]));
        AjouterUtf16(sortie, point);
    }
    return sortie;
}

std::string Utf16VersCp1252(std::u16string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size());
    for (size_t i = 0; i < texte.size(); ++i) {
        const char16_t unite = texte[i];
        // The bound on i + 1 lets a high surrogate at the very end fall through as a lone one,
        // without reading past the text.
        if (unite >= 0xD800 && unite <= 0xDBFF && i + 1 < texte.size() && texte[i + 1] >= 0xDC00 &&
            texte[i + 1] <= 0xDFFF) {
            ++i;  // a pair stands for one character beyond the basic plane: never in 1252
            sortie += kInconnu;
        } else {
            sortie += VersCp1252(unite);  // a lone surrogate is no character either
        }
    }
    return sortie;
}

char Cp1252EnMajuscule(char c) {
    const auto octet = static_cast<unsigned char>(c);
    if (octet >= 'a' && octet <= 'z') return static_cast<char>(octet - 0x20);
    // Latin-1's small letters sit 0x20 above their capitals; ÷ (0xF7) is no letter.
    if (octet >= 0xE0 && octet <= 0xFE && octet != 0xF7) return static_cast<char>(octet - 0x20);
    // These capitals lie outside the 0x20 rule: the first three sit 0x10 below their small
    // letters, and the capital of 0xFF is at 0x9F.
    switch (octet) {
    case 0x9A: return static_cast<char>(0x8A);   // š
    case 0x9C: return static_cast<char>(0x8C);   // œ
    case 0x9E: return static_cast<char>(0x8E);   // ž
    case 0xFF: return static_cast<char>(0x9F);   // ÿ
    default: return c;
    }
}

bool EgalSansCasseCp1252(std::string_view a, std::string_view b) {
    // Capitals replace letters byte for byte, so texts of different lengths can never be equal.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Cp1252EnMajuscule(a[i]) != Cp1252EnMajuscule(b[i])) return false;
    return true;
}
