/*
 * Reads the input files of a run from one folder and turns them into checked structures, or throws
 * EEntreeInvalide at the first value that breaks a rule. LireEntrees drives the rest: the presence
 * of Naturel.dat selects a natural-light run, its absence a run on luminaires and their
 * photometric curves. The readers share one pattern: a CLignesEntree loads the whole file, hands
 * out its lines strictly in file order, and Fin() then refuses trailing text. Since that reader
 * carries the position and the current line number, the order of calls in a function is the file
 * format itself.
 */
#include "lighting/Entrees.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

#include "lighting/Soleil.h"

namespace fs = std::filesystem;

namespace lumex {

EEntreeInvalide::EEntreeInvalide(const std::string& fichier, int ligne, const std::string& message)
    : std::runtime_error(fichier + ", line " + std::to_string(ligne) + ": " + message),
      m_Fichier(fichier),
      m_Ligne(ligne) {}

namespace {

// %g keeps at most six significant digits and drops trailing zeros, so 1000 prints as "1000" where
// std::to_string would give "1000.000000". The result is at most a dozen or so characters, well
// within the buffer.
std::string FormatReel(double v) {
    char texte[32];
    std::snprintf(texte, sizeof texte, "%g", v);
    return texte;
}

// A name from an input as a message quotes it: its first 200 bytes, never cutting a character
// of several bytes in two.
std::string DebutDuNom(const std::string& nom) {
    // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut moves back until it
    // stands on a first byte. With a two-byte character at bytes 199 and 200, fin goes from 200 to
    // 199 and the whole character is left out. A name of 200 bytes or less has fin equal to its
    // size and skips the loop.
    size_t fin = std::min<size_t>(nom.size(), 200);
    while (fin > 0 && fin < nom.size() && (static_cast<unsigned char>(nom[fin]) & 0xC0) == 0x80) --fin;
    return nom.substr(0, fin);
}

// Larger than any input the exchange writes for a grid budget of kCellulesMax.
constexpr std::uintmax_t kTailleFichierMax = 256u << 20;

// A text file as lines of blank-separated tokens. Suivante() gives the next line that is not
// blank and checks its count of values; every refusal names the file and the line.
class CLignesEntree {
public:
    // The size is tested before anything is read, so an oversized file costs no memory. The file
    // is opened in binary mode so that the bytes arrive unchanged; the '\r' of a CRLF line end
    // then stays in the text and is dropped as a blank by EstBlanc.
    explicit CLignesEntree(const std::string& chemin) : m_Nom(fs::path(chemin).filename().string()) {
        std::error_code e;
        const auto taille = fs::file_size(chemin, e);
        if (e) throw EEntreeInvalide(m_Nom, 0, "cannot be read");
        if (taille > kTailleFichierMax) throw EEntreeInvalide(m_Nom, 0, "file too large");
        std::ifstream flux(chemin, std::ios::binary);
        if (!flux) throw EEntreeInvalide(m_Nom, 0, "cannot be opened");
        m_Texte.assign(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>());
    }

    const std::string& Nom() const { return m_Nom; }
    int Ligne() const { return m_Ligne; }

    // The next line that holds something, which must hold between min and max values.
    const std::vector<std::string_view>& Suivante(size_t min, size_t max, const char* quoi) {
        // The returned reference is m_Valeurs itself, which the next call to Suivante or Point
        // overwrites. Callers must convert the tokens they need before reading another line.
        for (;;) {
            const std::string_view ligne = LigneSuivante(quoi);
            m_Valeurs.clear();
            size_t i = 0;
            while (i < ligne.size()) {
                while (i < ligne.size() && EstBlanc(ligne[i])) ++i;
                size_t j = i;
                while (j < ligne.size() && !EstBlanc(ligne[j])) ++j;
                // Blanks at the end of a line leave i and j both at its end. Without this test
                // they would add an empty token and upset the count: "1 2 " must give two values,
                // not three.
                if (j > i) m_Valeurs.push_back(ligne.substr(i, j - i));
                i = j;
            }
            if (m_Valeurs.empty()) continue;
            if (m_Valeurs.size() < min || m_Valeurs.size() > max)
                Erreur(std::string(quoi) + ": expected " + std::to_string(min) +
                       (min == max ? "" : " to " + std::to_string(max)) + " values, found " +
                       std::to_string(m_Valeurs.size()));
            return m_Valeurs;
        }
    }
    const std::vector<std::string_view>& Suivante(size_t n, const char* quoi) { return Suivante(n, n, quoi); }

    // The raw next line that holds something, blanks around it removed.
    std::string_view SuivanteBrute(const char* quoi) {
        // Unlike Suivante, this keeps the blanks inside the line, which a curve path may contain.
        // The view points into m_Texte and lives as long as the reader.
        for (;;) {
            std::string_view ligne = LigneSuivante(quoi);
            while (!ligne.empty() && EstBlanc(ligne.front())) ligne.remove_prefix(1);
            while (!ligne.empty() && EstBlanc(ligne.back())) ligne.remove_suffix(1);
            if (!ligne.empty()) return ligne;
        }
    }

    // Nothing but blank lines may follow the last item.
    void Fin() {
        // m_Ligne moves along during the scan so that a refusal names the line of the stray text.
        // When the rest is blank, it goes back to the line of the last item read.
        const int ligne = m_Ligne;
        while (m_Position < m_Texte.size()) {
            size_t fin = m_Texte.find('\n', m_Position);
            if (fin == std::string::npos) fin = m_Texte.size();
            ++m_Ligne;
            for (size_t i = m_Position; i < fin; ++i)
                if (!EstBlanc(m_Texte[i])) Erreur("text after the last item");
            m_Position = fin + 1;
        }
        m_Ligne = ligne;
    }

    // from_chars does not accept a leading '+', hence its removal. The end pointer must reach the
    // end of the token, so "12a" and "3.0" are refused, and a value too large for an int is
    // refused through r.ec instead of wrapping.
    int Entier(std::string_view t, const char* quoi) const {
        int v = 0;
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size())
            Erreur(std::string(quoi) + ": not an integer: " + std::string(t.substr(0, 40)));
        return v;
    }
    // from_chars ignores the locale, so the decimal separator is the point on any machine. It also
    // accepts "inf" and "nan", which isfinite turns away; the range tests of the callers rely on
    // this, since a comparison with NaN is false and would let it through.
    double Reel(std::string_view t, const char* quoi) const {
        double v = 0;
        std::string_view s = t;
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
            Erreur(std::string(quoi) + ": not a finite number: " + std::string(t.substr(0, 40)));
        return v;
    }
    // v stays valid across the three conversions because Reel reads no line. The bound applies to
    // the absolute value of each coordinate, on either side of the origin.
    SVecteur Point(const char* quoi) {
        const auto& v = Suivante(3, quoi);
        const SVecteur p{Reel(v[0], quoi), Reel(v[1], quoi), Reel(v[2], quoi)};
        if (std::fabs(p.x) > kCoordonneeMax || std::fabs(p.y) > kCoordonneeMax || std::fabs(p.z) > kCoordonneeMax)
            Erreur(std::string(quoi) + ": a coordinate lies beyond " + FormatReel(kCoordonneeMax) + " m");
        return p;
    }

    [[noreturn]] void Erreur(const std::string& message) const { Erreur(message, m_Ligne); }
    [[noreturn]] void Erreur(const std::string& message, int ligne) const {
        throw EEntreeInvalide(m_Nom, ligne, message);
    }

private:
    // The next line, blank or not; a missing one refuses the file.
    std::string_view LigneSuivante(const char* quoi) {
        // The refusal points one line past the last one read, where the missing item was expected.
        // The test is >= because a last line without '\n' leaves m_Position one past the end: for
        // "a\nb", of size 3, it ends at 4.
        if (m_Position >= m_Texte.size()) Erreur(std::string("missing ") + quoi, m_Ligne + 1);
        size_t fin = m_Texte.find('\n', m_Position);
        if (fin == std::string::npos) fin = m_Texte.size();
        const std::string_view ligne(m_Texte.data() + m_Position, fin - m_Position);
        m_Position = fin + 1;
        ++m_Ligne;
        return ligne;
    }

    static bool EstBlanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

    std::string m_Nom;
    // The whole text stays here unchanged after construction: the lines and tokens handed out are
    // views into it, and modifying it would leave them dangling.
    std::string m_Texte;
    size_t m_Position = 0;
    int m_Ligne = 0;
    std::vector<std::string_view> m_Valeurs;
};

// Below this area (m2) or length (m) a shape has no extent.
constexpr double kEtendueMin = 1e-12;

// The points of a record: three, or four for the quadrilateral; a shape without extent refuses.
void LirePoints(CLignesEntree& lignes, SEnregistrement& e) {
    // The points are read before any test, so a refusal for a degenerate shape names the line of
    // the last point. Their order matters: for a quadrilateral, points 1 and 2 are the neighbours
    // of point 0, and point 3 is the opposite corner.
    const int nb = e.forme == EForme::Quadrilatere ? 4 : 3;
    for (int k = 0; k < nb; ++k) e.points[k] = lignes.Point("point");
    const SVecteur o = e.points[0], a = e.points[1], b = e.points[2];
    if (e.forme == EForme::Cylindre) {
        // Points 0 and 1 give the axis and point 2 lies on the rim. The cross product with the
        // unit axis has the distance from the rim point to the axis as its norm, which is the
        // radius. The axis length is tested first because an axis without length has no direction
        // to normalise.
        const SVecteur axe = a - o;
        if (Norme(axe) <= kEtendueMin) lignes.Erreur("degenerate cylinder: its axis has no length");
        if (Norme(Vectoriel(Unitaire(axe), b - o)) <= kEtendueMin)
            lignes.Erreur("degenerate cylinder: its rim point lies on the axis");
        return;
    }
    // The norm of the cross product is the area of the parallelogram on the two edges, zero when
    // they are parallel or one of them is null. For a quadrilateral the next test does the same at
    // point 3, since a sound corner at point 0 says nothing about the opposite one.
    if (Norme(Vectoriel(a - o, b - o)) <= kEtendueMin) lignes.Erreur("degenerate points: the edges are parallel");
    if (e.forme == EForme::Quadrilatere && Norme(Vectoriel(a - e.points[3], b - e.points[3])) <= kEtendueMin)
        lignes.Erreur("degenerate points: the opposite corner is aligned with its neighbours");
}

void LireGrille(CLignesEntree& lignes, SEnregistrement& e, long long& cellules) {
    const auto& v = lignes.Suivante(2, "grid line");
    e.nx = lignes.Entier(v[0], "NX");
    e.ny = lignes.Entier(v[1], "NY");
    if (e.nx < 1 || e.ny < 1 || e.nx > kCellulesParCoteMax || e.ny > kCellulesParCoteMax)
        lignes.Erreur("grid size " + std::to_string(e.nx) + " x " + std::to_string(e.ny) + " outside 1 to " +
                      std::to_string(kCellulesParCoteMax));
    // cellules runs over the records of the file, so the budget applies to their sum. The sides
    // are checked before the product, and the product is made in long long so that it cannot
    // overflow an int.
    cellules += static_cast<long long>(e.nx) * e.ny;
    if (cellules > kCellulesMax)
        lignes.Erreur("more than " + std::to_string(kCellulesMax) + " cells in all");
}

void LireOptique(CLignesEntree& lignes, SEnregistrement& e) {
    const auto& v = lignes.Suivante(3, "optical line");
    e.rho = lignes.Reel(v[0], "reflection");
    e.typeReflexion = lignes.Entier(v[1], "reflection type");
    e.tau = lignes.Reel(v[2], "transmission");
    if (e.typeReflexion != 1 && e.typeReflexion != 2) lignes.Erreur("reflection type must be 1 or 2");
    // The part neither reflected nor transmitted is absorbed, so the two cannot exceed 1 together:
    // 0.7 with 0.2 passes and leaves 0.1 absorbed, 0.7 with 0.4 is refused.
    if (e.rho < 0 || e.tau < 0 || e.rho + e.tau > 1)
        lignes.Erreur("reflection and transmission must be at least 0 with a sum of at most 1");
}

int LireCode(CLignesEntree& lignes, const char* quoi) {
    return lignes.Entier(lignes.Suivante(1, quoi)[0], quoi);
}

// One record of Surface.dat.
SEnregistrement LireEnregistrement(CLignesEntree& lignes, bool naturel, long long& cellules) {
    // The role decides how long the record is. A calculation record stops after its grid; a
    // surface adds the zero line, the optical line and the closing code; an opening adds its
    // azimuth and source counts after these. A wrong branch would shift the reading of all the
    // records that follow.
    SEnregistrement e;
    const auto& tete = lignes.Suivante(2, "record: role and shape");
    e.ligne = lignes.Ligne();
    e.role = lignes.Entier(tete[0], "role");
    const int forme = lignes.Entier(tete[1], "shape");
    if (e.role != kRoleCalcul && e.role != kRoleSurface && !(naturel && e.role == kRoleOuverture))
        lignes.Erreur("unknown role " + std::to_string(e.role));
    // The range is tested on the plain integer before the cast to EForme, so that the code which
    // switches on the shape meets known values.
    if (forme < 1 || forme > 5) lignes.Erreur("unknown shape " + std::to_string(forme));
    if (e.role != kRoleSurface && forme != 1) lignes.Erreur("this role takes shape 1 only");
    e.forme = static_cast<EForme>(forme);
    LirePoints(lignes, e);
    if (e.role == kRoleCalcul) {
        LireGrille(lignes, e, cellules);
        return e;
    }
    if (LireCode(lignes, "zero line") != 0) lignes.Erreur("the line after the points must be 0");
    LireGrille(lignes, e, cellules);
    LireOptique(lignes, e);
    e.fermeture = LireCode(lignes, "closing code");
    if (e.role == kRoleOuverture) {
        if (e.fermeture != 0) lignes.Erreur("an opening's closing code must be 0");
        e.azimut = lignes.Reel(lignes.Suivante(1, "azimuth")[0], "azimuth");
        if (e.azimut < 0 || e.azimut >= 360) lignes.Erreur("azimuth outside 0 to 360");
        const auto& v = lignes.Suivante(2, "natural-light source counts");
        e.nbSourcesX = lignes.Entier(v[0], "source count");
        e.nbSourcesY = lignes.Entier(v[1], "source count");
        if (e.nbSourcesX < 1 || e.nbSourcesY < 1 || e.nbSourcesX > kCellulesParCoteMax ||
            e.nbSourcesY > kCellulesParCoteMax)
            lignes.Erreur("source counts outside 1 to " + std::to_string(kCellulesParCoteMax));
        return e;
    }
    // Code 2 has a further effect: LireSurface counts the records that carry it and compares their
    // number with the room planes announced in the header.
    if (e.fermeture != 0 && e.fermeture != 1 && e.fermeture != 2 && e.fermeture != 4)
        lignes.Erreur("unknown closing code " + std::to_string(e.fermeture));
    return e;
}

std::string Minuscules(std::string s) {
    // tolower is undefined for negative values other than EOF, which a plain char can hold for
    // bytes above 127, hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

SSurfaces LireSurface(const std::string& chemin, bool naturel) {
    CLignesEntree lignes(chemin);
    SSurfaces s;
    const auto& tete = lignes.Suivante(naturel ? 4 : 3, "header");
    // The line of the header is kept because its counts can be checked only after the last record,
    // when the reader has moved far beyond it.
    const int ligneTete = lignes.Ligne();
    const int n = lignes.Entier(tete[0], "record count");
    s.nbPlansDuLocal = lignes.Entier(tete[1], "room-plane count");
    const int zero = lignes.Entier(tete[2], "header");
    s.nbOuvertures = naturel ? lignes.Entier(tete[3], "opening count") : 0;
    // The planes and openings are subsets of the n records, so their sum may not exceed n: a
    // header of 10 records with 6 planes and 5 openings is refused at once. The sum is made in
    // long long because two large ints could overflow.
    if (n < 0 || zero != 0 || s.nbPlansDuLocal < 0 || s.nbOuvertures < 0 ||
        static_cast<long long>(s.nbPlansDuLocal) + s.nbOuvertures > n)
        lignes.Erreur("inconsistent header");
    // A record's grid has at least one cell, so more records than kCellulesMax could not fit the
    // cell budget anyway; this stops before reading them.
    if (n > kCellulesMax) lignes.Erreur("too many records");
    long long cellules = 0;
    int plans = 0, ouvertures = 0;
    for (int k = 0; k < n; ++k) {
        s.enregistrements.push_back(LireEnregistrement(lignes, naturel, cellules));
        plans += s.enregistrements.back().fermeture == 2 ? 1 : 0;
        ouvertures += s.enregistrements.back().role == kRoleOuverture ? 1 : 0;
    }
    lignes.Fin();
    if (plans != s.nbPlansDuLocal)
        lignes.Erreur("the header announces " + std::to_string(s.nbPlansDuLocal) + " room-plane records, the file holds " +
                          std::to_string(plans),
                      ligneTete);
    if (ouvertures != s.nbOuvertures)
        lignes.Erreur("the header announces " + std::to_string(s.nbOuvertures) + " openings, the file holds " +
                          std::to_string(ouvertures),
                      ligneTete);
    return s;
}

// Exterior records are shorter than those of Surface.dat: the optical line follows the points
// directly, with neither zero line nor grid, so they take nothing from the cell budget. They are
// marked with exterieur.
std::vector<SEnregistrement> LireSurfaceExterieure(const std::string& chemin) {
    CLignesEntree lignes(chemin);
    const int n = LireCode(lignes, "record count");
    if (n < 0 || n > kCellulesMax) lignes.Erreur("bad record count");
    std::vector<SEnregistrement> liste;
    for (int k = 0; k < n; ++k) {
        SEnregistrement e;
        e.exterieur = true;
        const auto& tete = lignes.Suivante(2, "record: role and shape");
        e.ligne = lignes.Ligne();
        e.role = lignes.Entier(tete[0], "role");
        const int forme = lignes.Entier(tete[1], "shape");
        if (e.role != kRoleSurface) lignes.Erreur("an exterior record's role must be 1");
        if (forme < 1 || forme > 5) lignes.Erreur("unknown shape " + std::to_string(forme));
        e.forme = static_cast<EForme>(forme);
        LirePoints(lignes, e);
        LireOptique(lignes, e);
        e.fermeture = LireCode(lignes, "closing code");
        if (e.fermeture != 0) lignes.Erreur("an exterior record's closing code must be 0");
        liste.push_back(e);
    }
    lignes.Fin();
    return liste;
}

std::vector<SLuminaire> LireSources(const std::string& chemin) {
    CLignesEntree lignes(chemin);
    const auto& tete = lignes.Suivante(2, "header");
    const int ligneTete = lignes.Ligne();
    const int nbCirc = lignes.Entier(tete[0], "circular count");
    const int nbRect = lignes.Entier(tete[1], "rectangular count");
    // The bound on each count also keeps nbCirc + nbRect, the loop limit below, within an int.
    if (nbCirc < 0 || nbRect < 0 || nbCirc > 1'000'000 || nbRect > 1'000'000) lignes.Erreur("bad source counts");
    std::vector<SLuminaire> liste;
    int circ = 0, rect = 0;
    for (int k = 0; k < nbCirc + nbRect; ++k) {
        SLuminaire l;
        l.position = lignes.Point("position");
        l.ligne = lignes.Ligne();
        l.visee = lignes.Point("aim point");
        const SVecteur axe = l.visee - l.position;
        if (Norme(axe) <= kEtendueMin) lignes.Erreur("degenerate point: the aim point is the position");
        l.troisieme = lignes.Point("third point");
        // The norm is the distance from the third point to the aim line. On that line the point
        // would fix no orientation around the axis.
        if (Norme(Vectoriel(Unitaire(axe), l.troisieme - l.position)) <= kEtendueMin)
            lignes.Erreur("degenerate point: the third point lies on the aim line");
        const auto& forme = lignes.Suivante(1, 2, "shape");
        // The number of values on the line tells the kind of source: one is a radius, two are a
        // length and a width. The header's counts serve only to give the total and to be compared
        // at the end.
        l.circulaire = forme.size() == 1;
        if (l.circulaire) {
            l.rayon = lignes.Reel(forme[0], "radius");
            if (l.rayon <= 0) lignes.Erreur("the radius must be positive");
            ++circ;
        } else {
            l.longueur = lignes.Reel(forme[0], "length");
            l.largeur = lignes.Reel(forme[1], "width");
            if (l.longueur <= 0 || l.largeur <= 0) lignes.Erreur("the length and width must be positive");
            ++rect;
        }
        l.volume = LireCode(lignes, "photometric volume");
        l.ligneVolume = lignes.Ligne();
        if (l.volume < 0) lignes.Erreur("bad volume number");
        // Volume 0 means no photometric solid, and then the line of interpolation codes is absent
        // from the block. An upper limit cannot be tested here, as the curves are not read yet;
        // LireEntrees does it with ligneVolume.
        if (l.volume > 0) {
            const auto& codes = lignes.Suivante(2, "interpolation codes");
            l.codeDirect = lignes.Entier(codes[0], "interpolation");
            l.codeIndirect = lignes.Entier(codes[1], "interpolation");
            if (l.codeDirect < 0 || l.codeDirect > 2 || l.codeIndirect < 0 || l.codeIndirect > 2)
                lignes.Erreur("interpolation codes are 0, 1 or 2");
        }
        l.flux = lignes.Reel(lignes.Suivante(1, "flux")[0], "flux");
        if (l.flux < 0 || l.flux > kFluxMax)
            lignes.Erreur("the flux must lie between 0 and " + FormatReel(kFluxMax) + " lm");
        if (LireCode(lignes, "closing code") != 0) lignes.Erreur("a source block ends with 0");
        liste.push_back(l);
    }
    lignes.Fin();
    // The loop reads exactly the announced total, so what can differ is the split: a header of 3
    // and 2 over a file holding 4 circular sources and 1 rectangular one is refused here.
    if (circ != nbCirc || rect != nbRect)
        lignes.Erreur("the header announces " + std::to_string(nbCirc) + " circular and " + std::to_string(nbRect) +
                          " rectangular sources, the file holds " + std::to_string(circ) + " and " +
                          std::to_string(rect),
                      ligneTete);
    return liste;
}

std::vector<CSolidePhotometrique> LireCourbes(const std::string& chemin, const std::string& dossier) {
    CLignesEntree lignes(chemin);
    const int n = LireCode(lignes, "curve count");
    if (n < 0 || n > 100'000) lignes.Erreur("bad curve count");
    std::error_code e;
    const fs::path racine = fs::weakly_canonical(fs::absolute(dossier), e);
    std::vector<CSolidePhotometrique> courbes;
    for (int k = 0; k < n; ++k) {
        std::string nom(lignes.SuivanteBrute("curve path"));
        // Backslashes become slashes so that paths written under Windows split into folders on
        // other systems too. Normalising then folds the inner steps, so that "a/../../b" becomes
        // "../b" and a first component ".." is enough to show that the path leaves the folder.
        std::replace(nom.begin(), nom.end(), '\\', '/');
        const fs::path relatif = fs::path(nom).lexically_normal();
        if (relatif.is_absolute() || relatif.has_root_name() || relatif.empty() || *relatif.begin() == "..")
            lignes.Erreur("the curve path must stay inside the working folder: " + DebutDuNom(nom));
        // The real file, links resolved, must stay inside the folder too.
        const fs::path complet = fs::weakly_canonical(racine / relatif, e);
        // The comparison goes component by component, so a folder "run2" does not pass for the
        // inside of "run" as it would with a text prefix. The path is inside when the whole of
        // racine has been matched.
        const auto [finRacine, _] = std::mismatch(racine.begin(), racine.end(), complet.begin(), complet.end());
        if (e || finRacine != racine.end())
            lignes.Erreur("the curve path must stay inside the working folder: " + DebutDuNom(nom));
        if (!fs::is_regular_file(complet, e)) lignes.Erreur("no curve file " + DebutDuNom(nom));
        // The unique_ptr closes the file on the refusal below as well, since Erreur leaves by an
        // exception.
        std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(complet.c_str(), "r"), &std::fclose);
        CSolidePhotometrique solide;
        if (!f || solide.LireCourbe(f.get()) != 1) lignes.Erreur("not a valid curve file: " + DebutDuNom(nom));
        // The order of the list matters: volume numbers in Source.dat start at 1 and refer to the
        // lines of this file, so no curve may be skipped or moved.
        courbes.push_back(std::move(solide));
    }
    lignes.Fin();
    return courbes;
}

SDivers LireDivers(const std::string& chemin, bool naturel) {
    CLignesEntree lignes(chemin);
    SDivers d;
    d.passes = LireCode(lignes, "passes");
    if (d.passes < 1) lignes.Erreur("the number of passes must be at least 1");
    // The natural-light run has four intervals on the line and the other run two, so the same file
    // does not serve both kinds. The table after it has a fixed number of lines, set by its type.
    const size_t nb = naturel ? 4 : 2;
    const auto& v = lignes.Suivante(nb, "intervals");
    for (size_t k = 0; k < nb; ++k) {
        d.intervalles.push_back(lignes.Entier(v[k], "interval"));
        if (d.intervalles.back() < 1) lignes.Erreur("intervals must be at least 1");
    }
    for (auto& ligne : d.table) {
        const auto& t = lignes.Suivante(3, "table line");
        for (int k = 0; k < 3; ++k) ligne[k] = lignes.Reel(t[k], "table value");
    }
    lignes.Fin();
    return d;
}

SNaturel LireNaturel(const std::string& chemin) {
    CLignesEntree lignes(chemin);
    SNaturel n;
    // Both helpers read a line holding a single value, so the order of the calls below is the
    // order of the lines in the file. Each value is checked before the next is read, which makes
    // the refusal name its own line.
    auto entier = [&](const char* quoi) { return LireCode(lignes, quoi); };
    auto reel = [&](const char* quoi) { return lignes.Reel(lignes.Suivante(1, quoi)[0], quoi); };
    n.jour = entier("day");
    n.mois = entier("month");
    n.annee = entier("year");
    if (JourDeLAnnee(n.jour, n.mois, n.annee) == 0) lignes.Erreur("not a real date");
    n.longitude = reel("longitude");
    if (std::fabs(n.longitude) > 180) lignes.Erreur("longitude outside -180 to 180");
    n.latitude = reel("latitude");
    if (std::fabs(n.latitude) > 90) lignes.Erreur("latitude outside -90 to 90");
    n.meridien = reel("standard meridian");
    if (std::fabs(n.meridien) > 180) lignes.Erreur("standard meridian outside -180 to 180");
    n.heure = reel("standard time");
    if (n.heure < 0 || n.heure >= 24) lignes.Erreur("the hour must be at least 0 and below 24");
    n.ciel = entier("sky type");
    if (n.ciel < 1 || n.ciel > 3) lignes.Erreur("the sky type must be 1 to 3");
    n.reflexionSol = reel("ground reflection");
    if (n.reflexionSol < 0 || n.reflexionSol > 1) lignes.Erreur("the ground reflection must be 0 to 1");
    lignes.Fin();
    return n;
}

std::string TrouverFichier(const std::string& dossier, const std::string& nom) {
    std::error_code e;
    // The exact name wins; only without it is the folder searched regardless of case, for files
    // that come from a system that ignores it. A folder that cannot be listed gives an empty loop
    // and so an empty result, which the caller reads as "not found".
    if (fs::is_regular_file(fs::path(dossier) / nom, e)) return (fs::path(dossier) / nom).string();
    const std::string cherche = Minuscules(nom);
    std::vector<std::string> trouves;
    for (const auto& entree : fs::directory_iterator(dossier, e))
        if (Minuscules(entree.path().filename().string()) == cherche && entree.is_regular_file(e))
            trouves.push_back(entree.path().string());
    if (trouves.empty()) return {};
    std::sort(trouves.begin(), trouves.end());  // one choice whatever the listing order
    return trouves.front();
}

SEntrees LireEntrees(const std::string& dossier) {
    auto requis = [&](const char* nom) {
        const std::string chemin = TrouverFichier(dossier, nom);
        if (chemin.empty()) throw EEntreeInvalide(nom, 0, "missing file");
        return chemin;
    };
    SEntrees entrees;
    const std::string naturel = TrouverFichier(dossier, "Naturel.dat");
    entrees.naturel = !naturel.empty();
    // Here Divers.dat is read with four intervals and Surface.dat with openings allowed.
    // Source.dat and Courbe.dat are not opened, so luminaires and courbes stay empty.
    if (entrees.naturel) {
        entrees.site = LireNaturel(naturel);
        entrees.divers = LireDivers(requis("Divers.dat"), true);
        const std::string surface = requis("Surface.dat");
        entrees.nomSurface = fs::path(surface).filename().string();
        entrees.surfaces = LireSurface(surface, true);
        entrees.exterieurs = LireSurfaceExterieure(requis("Surface_exterieur.dat"));
        return entrees;
    }
    const std::string surface = requis("Surface.dat");
    entrees.nomSurface = fs::path(surface).filename().string();
    entrees.surfaces = LireSurface(surface, false);
    const std::string sources = requis("Source.dat");
    entrees.luminaires = LireSources(sources);
    entrees.courbes = LireCourbes(requis("Courbe.dat"), dossier);
    entrees.divers = LireDivers(requis("Divers.dat"), false);
    // This check joins two files and so waits until both are read. With 3 curves, volumes 1 to 3
    // are accepted, 0 passes as "none", and 4 is refused at the line of Source.dat that gave it.
    for (const SLuminaire& l : entrees.luminaires)
        if (l.volume > static_cast<int>(entrees.courbes.size()))
            throw EEntreeInvalide(fs::path(sources).filename().string(), l.ligneVolume,
                                  "photometric volume " + std::to_string(l.volume) + " has no line in Courbe.dat");
    return entrees;
}

}  // namespace lumex
