#pragma once
// One line of a text file of "KEY=value" lines, split the one way every reader of such files
// splits it: blanks (spaces and tabs) around the key and "=" belong to neither, a blank line or
// one whose first word begins with "!" or "#" is a comment. What a value may be is the reader's.
#include <string_view>

struct SLigneCleValeur {
    bool Commentaire = false;  // nothing else is set
    std::string_view Texte;    // the line from its first non-blank character
    std::string_view Cle;      // up to a blank or "="; may be empty
    bool Egal = false;         // "=" follows the key
    std::string_view Valeur;   // after "=" and its blanks, to the line end; may be empty
};

SLigneCleValeur DecouperLigneCleValeur(std::string_view ligne);

// The first word of a value, as a number or a boolean is written: up to a blank, the end or a
// comment mark.
std::string_view MotEnTete(std::string_view valeur);
