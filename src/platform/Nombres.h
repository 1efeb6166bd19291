#pragma once
// Numbers as the user sees and types them: the texts of the form library, with the program's
// decimal separator. Files never go through these: they are read and written in the "C" locale.
#include <stdexcept>
#include <string>

// The decimal separator shown and accepted: '.' until the program sets its own (the GUI programs
// speak French and use ',').
char SeparateurDecimal();
void DefinirSeparateurDecimal(char separateur);

// Raised by StrToFloat and StrToInt on a text that is not a number.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// General format with 15 significant digits: shortest text, fixed notation when the number has
// at most 15 integer digits and is not below 0.00001 in magnitude, else "1E-6", "1,5E20".
std::string FloatToStr(double valeur);
// ffFixed: "digits" decimals; ffNumber: the same with thousands separators; ffExponent:
// "precision" significant digits and an exponent of at least "digits" digits ("1,50E+003");
// ffGeneral: as FloatToStr with "precision" digits. Fixed forms fall back to ffExponent when
// the number has more than "precision" integer digits.
std::string FloatToStrF(double valeur, TFloatFormat format, int precision, int digits);
// Picture formats: "0" digit, "#" optional digit, "." decimal point, "," thousands,
// "E+", "E-", "e+", "e-" exponent, text between quotes literal; up to three sections separated
// by ";" (positive, negative, zero). "0.00" gives "3,14"; "0.##" gives "3,1" for 3.1;
// "#.##e-0" gives "1,23e4" for 12345.
std::string FormatFloat(const std::string& format, double valeur);
std::string IntToStr(long long valeur);

// Blanks around the number are allowed; the decimal separator is the program's (a "." is also
// accepted); an exponent may follow. Anything else raises EConvertError.
double StrToFloat(const std::string& texte);
bool TryStrToFloat(const std::string& texte, double& valeur);
int StrToInt(const std::string& texte);
bool TryStrToInt(const std::string& texte, int& valeur);
