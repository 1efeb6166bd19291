#include "model/acoustique/CBdd.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/CLangue.h"
#include "model/acoustique/CBruit.h"
#include "model/geometrie/CPoint.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/projet/TypesProjet.h"
#include "platform/CFichierAtomique.h"
#include "platform/Cp1252.h"

namespace {

// A database file is a few kilobytes; anything far larger is not one.
constexpr long long kTailleMaxFichier = 64LL << 20;

std::unique_ptr<CBdd>& InstanceCourante() {
    static std::unique_ptr<CBdd> instance;
    return instance;
}

// The bytes of a database file, read the way formatted scanning reads them: numbers are
// separated by any white space, a label runs up to the next tab. Like feof, FinAtteinte becomes
// true once a read has looked past the last byte.
class CCurseur {
public:
    explicit CCurseur(const std::string& texte) : m_Texte(texte) {}

    bool FinAtteinte() const { return m_Fin; }
    size_t Position() const { return m_Position; }
    int Ligne(size_t position) const {
        return 1 + static_cast<int>(std::count(m_Texte.begin(), m_Texte.begin() + static_cast<long>(position), '\n'));
    }
    // True when nothing but white space is left; reads nothing.
    bool QueDesBlancs() const {
        for (size_t i = m_Position; i < m_Texte.size(); ++i)
            if (!EstBlanc(m_Texte[i])) return false;
        return true;
    }

    // Every byte up to the next tab (or the end), then the run of tabs; false when there is none.
    // At most longueurMax + 1 bytes are kept, enough to tell a label that is too long.
    bool LireLibelle(std::string& libelle, size_t longueurMax) {
        const size_t tabulation = m_Texte.find('\t', m_Position);
        const size_t fin = tabulation == std::string::npos ? m_Texte.size() : tabulation;
        if (fin == m_Texte.size()) m_Fin = true;
        if (fin == m_Position) return false;
        libelle.assign(m_Texte, m_Position, std::min(fin - m_Position, longueurMax + 1));
        m_Position = fin;
        SauterTabulations();
        return true;
    }

    // White space, then a decimal real ("%lf" or "%g" output); false when none can be read there.
    bool LireReel(double& valeur) {
        SauterBlancs();
        const size_t debut = m_Position;
        size_t i = debut;
        if (Signe(i)) ++i;
        size_t chiffres = Chiffres(i);
        if (Octet(i) == '.') chiffres += Chiffres(++i);
        if (chiffres == 0) return false;
        if (Octet(i) == 'e' || Octet(i) == 'E') {
            size_t j = i + 1;
            if (Signe(j)) ++j;
            if (Chiffres(j) > 0) i = j;
        }
        const std::string nombre = m_Texte.substr(debut, i - debut);
        char* finNombre = nullptr;
        const double lu = std::strtod(nombre.c_str(), &finNombre);
        if (finNombre != nombre.c_str() + nombre.size() || !std::isfinite(lu)) return false;
        valeur = lu;
        m_Position = i;
        return true;
    }

    // White space, then a decimal integer within the range of int; false when none can be read there.
    bool LireEntier(int& valeur) {
        SauterBlancs();
        size_t i = m_Position;
        const bool negatif = Octet(i) == '-';
        if (Signe(i)) ++i;
        const size_t debutChiffres = i;
        long long lu = 0;
        while (EstChiffre(Octet(i))) {
            lu = lu * 10 + (m_Texte[i] - '0');
            if (lu > std::numeric_limits<int>::max() + 1LL) return false;
            ++i;
        }
        if (i == debutChiffres) return false;
        if (negatif) lu = -lu;
        if (lu > std::numeric_limits<int>::max()) return false;
        valeur = static_cast<int>(lu);
        m_Position = i;
        return true;
    }

    int SauterTabulations() {
        int n = 0;
        while (Octet(m_Position) == '\t') ++m_Position, ++n;
        return n;
    }
    // The run of line ends ("\n" or "\r\n", blank lines included); the count of line feeds in it.
    int SauterFinsDeLigne() {
        int n = 0;
        for (int c = Octet(m_Position); c == '\n' || c == '\r'; c = Octet(m_Position)) {
            if (c == '\n') ++n;
            ++m_Position;
        }
        return n;
    }

    // The end of a line whose last field carries its tab: at least one tab, then at least one
    // line feed. The tab and the line feed closing the file's last line may be missing.
    bool FinDeLigneApresTabulation() {
        const int tabulations = SauterTabulations();
        const int finsDeLigne = SauterFinsDeLigne();
        Octet(m_Position);
        return (tabulations > 0 || m_Fin) && (finsDeLigne > 0 || m_Fin);
    }
    // The end of a line whose last field has no tab after it: a line feed at once, or the end of the file.
    bool FinDeLigne() {
        const int finsDeLigne = SauterFinsDeLigne();
        Octet(m_Position);
        return finsDeLigne > 0 || m_Fin;
    }

private:
    static bool EstBlanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
    static bool EstChiffre(int c) { return c >= '0' && c <= '9'; }

    // The byte at i, or EOF (remembering that the end was reached).
    int Octet(size_t i) {
        if (i >= m_Texte.size()) {
            m_Fin = true;
            return EOF;
        }
        return static_cast<unsigned char>(m_Texte[i]);
    }
    bool Signe(size_t i) { return Octet(i) == '+' || Octet(i) == '-'; }
    size_t Chiffres(size_t& i) {
        const size_t debut = i;
        while (EstChiffre(Octet(i))) ++i;
        return i - debut;
    }
    void SauterBlancs() {
        while (Octet(m_Position) != EOF && EstBlanc(m_Texte[m_Position])) ++m_Position;
    }

    const std::string& m_Texte;
    size_t m_Position = 0;
    bool m_Fin = false;
};

// A label a database line can carry and give back: not empty, within the file's limit, and
// without a tab, a line end or a NUL, which would split or cut the line.
bool LibelleAdmis(const std::string& libelle, size_t longueurMax) {
    return !libelle.empty() && libelle.size() <= longueurMax &&
           libelle.find_first_of(std::string("\t\r\n\0", 4)) == std::string::npos;
}

bool SpectreEcrivable(const std::vector<double>& valeurs) {
    return valeurs.size() == kNbBandesOctave &&
           std::all_of(valeurs.begin(), valeurs.end(), [](double v) { return std::isfinite(v); });
}

template <typename Liste>
bool LibelleDansListe(const Liste& liste, const std::string& libelle) {
    return std::any_of(liste.begin(), liste.end(), [&](const auto& e) { return e->GetLibelle() == libelle; });
}

template <typename Liste>
auto ElementA(const Liste& liste, int indice) -> decltype(liste.front().get()) {
    if (indice < 0 || static_cast<size_t>(indice) >= liste.size()) return nullptr;
    return liste[static_cast<size_t>(indice)].get();
}

template <typename Element>
int AjouterA(std::vector<std::unique_ptr<Element>>& liste, Element* element, size_t longueurMax, bool valeursEcrivables) {
    if (element == nullptr || !valeursEcrivables || !LibelleAdmis(element->GetLibelle(), longueurMax) ||
        LibelleDansListe(liste, element->GetLibelle()))
        return -1;
    liste.emplace_back(element);
    return 1;
}

// How a load ended.
struct SBilanLecture {
    int Resultat = 1;
    std::string Erreur;
    int Ligne = 0;
    // Lines of the file were left unread: writing the list back would lose them.
    bool Incomplet = false;
};

// Reads the file record after record with lireEnregistrement (curseur, record number k), which
// answers false for a malformed record. An empty file (or one of blanks only) is an empty list
// when videAdmis, a failure otherwise; with videAdmis, blanks after the last record end it too.
template <typename LireEnregistrement>
SBilanLecture LireBase(const std::string& chemin, bool videAdmis, LireEnregistrement&& lireEnregistrement) {
    SBilanLecture bilan;
    std::string contenu;
    FILE* fichier = std::fopen(chemin.c_str(), "rb");
    const bool ouvert = fichier != nullptr;
    const int erreurOuverture = errno;
    bool lu = ouvert;
    if (ouvert) {
        char tampon[65536];
        size_t n;
        while ((n = std::fread(tampon, 1, sizeof tampon, fichier)) > 0) {
            contenu.append(tampon, n);
            if (static_cast<long long>(contenu.size()) > kTailleMaxFichier) break;
        }
        lu = !std::ferror(fichier) && static_cast<long long>(contenu.size()) <= kTailleMaxFichier;
        std::fclose(fichier);
    }
    if (!lu) {
        bilan.Resultat = -1;
        bilan.Erreur = Texte("MSG_ERR_BDD_LECTURE", TexteDeChemin(chemin));
        // A file that does not exist has nothing to lose.
        bilan.Incomplet = ouvert || erreurOuverture != ENOENT;
        return bilan;
    }

    CCurseur curseur(contenu);
    if (curseur.QueDesBlancs()) {
        if (!videAdmis) {
            bilan.Resultat = -1;
            bilan.Erreur = Texte("MSG_ERR_BDD_VIDE", TexteDeChemin(chemin));
        }
        return bilan;
    }
    for (int k = 1; !curseur.FinAtteinte(); ++k) {
        if (videAdmis && curseur.QueDesBlancs()) break;
        const size_t debut = curseur.Position();
        if (!lireEnregistrement(curseur, k)) {
            bilan.Resultat = -1;
            bilan.Ligne = curseur.Ligne(debut);
            bilan.Erreur = Texte("MSG_ERR_BDD_LIGNE", TexteDeChemin(chemin), bilan.Ligne);
            bilan.Incomplet = true;
            return bilan;
        }
    }
    return bilan;
}

// The label of a record; false when it is missing, empty, too long or runs over a line end.
bool LireLibelle(CCurseur& curseur, size_t longueurMax, std::string& libelle) {
    return curseur.LireLibelle(libelle, longueurMax) && LibelleAdmis(libelle, longueurMax);
}

bool LireReels(CCurseur& curseur, std::vector<double>& valeurs) {
    for (double& v : valeurs)
        if (!curseur.LireReel(v)) return false;
    return true;
}

}  // namespace

CBdd::CBdd() = default;
CBdd::~CBdd() = default;

CBdd* CBdd::Instance() {
    std::unique_ptr<CBdd>& instance = InstanceCourante();
    if (!instance) instance.reset(new CBdd());
    return instance.get();
}

void CBdd::Liberer() { InstanceCourante().reset(); }

int CBdd::GetNbMateriaux() const { return static_cast<int>(m_Materiaux.size()); }
int CBdd::GetNbTypesSource() const { return static_cast<int>(m_TypesSource.size()); }
int CBdd::GetNbBruitsDeFond() const { return static_cast<int>(m_BruitsDeFond.size()); }
int CBdd::GetNbBruitsDeParole() const { return static_cast<int>(m_BruitsDeParole.size()); }

CProprieteAcoustique* CBdd::GetMateriau(int indice) const { return ElementA(m_Materiaux, indice); }
CTypeSourceAcoustique* CBdd::GetTypeSource(int indice) const { return ElementA(m_TypesSource, indice); }
CBruitDeFond* CBdd::GetBruitDeFond(int indice) const { return ElementA(m_BruitsDeFond, indice); }
CBruitDeParole* CBdd::GetBruitDeParole(int indice) const { return ElementA(m_BruitsDeParole, indice); }
CBruitDeParole* CBdd::GetBruitDeParoleReference() const { return GetBruitDeParole(0); }
CBruitDeParole* CBdd::GetBruitDeParoleDefaut() const { return GetBruitDeParole(2); }

int CBdd::AjouterMateriau(CProprieteAcoustique* materiau) {
    const bool ecrivable =
        materiau && SpectreEcrivable(materiau->GetAbsorptions()) && SpectreEcrivable(materiau->GetTransmissions());
    return AjouterA(m_Materiaux, materiau, kLongueurMaxLibelleMateriau, ecrivable);
}

int CBdd::AjouterTypeSource(CTypeSourceAcoustique* type) {
    bool ecrivable = type && SpectreEcrivable(type->GetNiveaux());
    if (ecrivable && type->EstDirective()) {
        // A directive line carries its axis and the lobes of each of the 7 bands.
        CPoint3D axe;
        type->GetAxe(axe);
        const auto& lobes = type->GetLobes();
        ecrivable = std::isfinite(axe.x) && std::isfinite(axe.y) && std::isfinite(axe.z) &&
                    lobes.size() == kNbBandesOctave &&
                    std::all_of(lobes.begin(), lobes.end(), [](const std::vector<s_Lobe>& liste) {
                        return liste.size() <= static_cast<size_t>(CTypeSourceAcoustique::kNbLobesMax) &&
                               std::all_of(liste.begin(), liste.end(), [](const s_Lobe& l) {
                                   return std::isfinite(l.Phi) && std::isfinite(l.L) && std::isfinite(l.DeltaPhi);
                               });
                    });
    }
    return AjouterA(m_TypesSource, type, kLongueurMaxLibelleTypeSource, ecrivable);
}

int CBdd::AjouterBruitDeFond(CBruitDeFond* bruit) {
    return AjouterA(m_BruitsDeFond, bruit, kLongueurMaxLibelleBruit, bruit && SpectreEcrivable(bruit->GetNiveaux()));
}

int CBdd::AjouterBruitDeParole(CBruitDeParole* bruit) {
    return AjouterA(m_BruitsDeParole, bruit, kLongueurMaxLibelleBruit, bruit && SpectreEcrivable(bruit->GetNiveaux()));
}

void CBdd::ViderMateriaux() { m_Materiaux.clear(); }
void CBdd::ViderTypesSource() { m_TypesSource.clear(); }
void CBdd::ViderBruitsDeFond() { m_BruitsDeFond.clear(); }
void CBdd::ViderBruitsDeParole() { m_BruitsDeParole.clear(); }

void CBdd::DebuterOperation() {
    m_Erreur.clear();
    m_LigneErreur = 0;
}

int CBdd::Echouer(std::string erreur, int ligne) {
    m_Erreur = std::move(erreur);
    m_LigneErreur = ligne;
    return -1;
}

// One line: the label and its tabs, 7 absorption coefficients, then 7 transmission coefficients
// (older lines may stop after the absorptions: their transmissions are 0).
int CBdd::LireMateriaux(const std::string& chemin) {
    DebuterOperation();
    ViderMateriaux();
    const SBilanLecture bilan = LireBase(chemin, false, [this](CCurseur& curseur, int k) {
        auto materiau = std::make_unique<CProprieteAcoustique>(kNbBandesOctave);
        materiau->SetNumero(k);
        std::string libelle;
        if (!LireLibelle(curseur, kLongueurMaxLibelleMateriau, libelle) || materiau->SetLibelle(libelle) != 1) return false;
        if (!LireReels(curseur, materiau->GetAbsorptions())) return false;
        bool transmissions = true;
        for (double& tau : materiau->GetTransmissions()) {
            if (transmissions) transmissions = curseur.LireReel(tau);
            if (!transmissions) tau = 0;
        }
        if (transmissions && !curseur.FinDeLigneApresTabulation()) return false;
        // A label already in the list keeps the first line; its number stays used.
        if (LibelleDansListe(m_Materiaux, libelle)) return true;
        if (AjouterMateriau(materiau.get()) != 1) return false;
        materiau.release();
        return true;
    });
    m_MateriauxIncomplets = bilan.Incomplet;
    return bilan.Resultat == 1 ? 1 : Echouer(bilan.Erreur, bilan.Ligne);
}

// One line: the label, 7 sound power levels, the directive flag (missing in older lines); a
// directive type then gives its axis and, for each band, a lobe count and its lobes.
int CBdd::LireTypesSource(const std::string& chemin) {
    DebuterOperation();
    ViderTypesSource();
    const SBilanLecture bilan = LireBase(chemin, true, [this](CCurseur& curseur, int k) {
        auto type = std::make_unique<CTypeSourceAcoustique>(kNbBandesOctave);
        type->SetNumero(k);
        std::string libelle;
        if (!LireLibelle(curseur, kLongueurMaxLibelleTypeSource, libelle) || type->SetLibelle(libelle) != 1) return false;
        if (!LireReels(curseur, type->GetNiveaux())) return false;
        int drapeau = 0;
        const bool drapeauLu = curseur.LireEntier(drapeau);
        const bool directive = drapeauLu && drapeau == 1;
        std::vector<std::vector<s_Lobe>> lobes;
        if (directive) {
            CPoint3D axe;
            if (!curseur.LireReel(axe.x) || !curseur.LireReel(axe.y) || !curseur.LireReel(axe.z)) return false;
            type->SetAxe(axe);
            lobes.resize(kNbBandesOctave);
            for (std::vector<s_Lobe>& liste : lobes) {
                int n = 0;
                if (!curseur.LireEntier(n) || n < 0 || n > CTypeSourceAcoustique::kNbLobesMax) return false;
                liste.resize(static_cast<size_t>(n));
                for (s_Lobe& lobe : liste)
                    if (!curseur.LireReel(lobe.Phi) || !curseur.LireReel(lobe.L) || !curseur.LireReel(lobe.DeltaPhi))
                        return false;
            }
        } else {
            type->SetAxe(CPoint3D(0, 0, 0));
        }
        if (drapeauLu && !curseur.FinDeLigne()) return false;
        type->SetDirective(directive);
        type->SetLobes(lobes);
        if (LibelleDansListe(m_TypesSource, libelle)) return true;
        if (AjouterTypeSource(type.get()) != 1) return false;
        type.release();
        return true;
    });
    m_TypesSourceIncomplets = bilan.Incomplet;
    return bilan.Resultat == 1 ? 1 : Echouer(bilan.Erreur, bilan.Ligne);
}

namespace {

// One line: the label and its tabs, then 7 levels, the last followed by its tab.
template <typename Bruit>
bool LireBruit(CCurseur& curseur, std::vector<std::unique_ptr<Bruit>>& liste,
               std::unique_ptr<Bruit> bruit, int (CBdd::*ajouter)(Bruit*), CBdd& base) {
    std::string libelle;
    if (!LireLibelle(curseur, CBdd::kLongueurMaxLibelleBruit, libelle) || bruit->SetLibelle(libelle) != 1) return false;
    std::vector<double> niveaux(kNbBandesOctave, 0.0);
    if (!LireReels(curseur, niveaux) || !curseur.FinDeLigneApresTabulation()) return false;
    bruit->SetNiveaux(niveaux);
    if (LibelleDansListe(liste, libelle)) return true;
    if ((base.*ajouter)(bruit.get()) != 1) return false;
    bruit.release();
    return true;
}

}  // namespace

int CBdd::LireBruitsDeFond(const std::string& chemin) {
    DebuterOperation();
    ViderBruitsDeFond();
    const SBilanLecture bilan = LireBase(chemin, false, [this](CCurseur& curseur, int) {
        return LireBruit(curseur, m_BruitsDeFond, std::make_unique<CBruitDeFond>(kNbBandesOctave), &CBdd::AjouterBruitDeFond, *this);
    });
    m_BruitsDeFondIncomplets = bilan.Incomplet;
    return bilan.Resultat == 1 ? 1 : Echouer(bilan.Erreur, bilan.Ligne);
}

int CBdd::LireBruitsDeParole(const std::string& chemin) {
    DebuterOperation();
    ViderBruitsDeParole();
    const SBilanLecture bilan = LireBase(chemin, false, [this](CCurseur& curseur, int) {
        return LireBruit(curseur, m_BruitsDeParole, std::make_unique<CBruitDeParole>(), &CBdd::AjouterBruitDeParole, *this);
    });
    m_BruitsDeParoleIncomplets = bilan.Incomplet;
    return bilan.Resultat == 1 ? 1 : Echouer(bilan.Erreur, bilan.Ligne);
}

int CBdd::EcrireFichier(const std::string& chemin, bool listeIncomplete, void (*ecrireLignes)(const CBdd&, FILE*)) {
    DebuterOperation();
    if (listeIncomplete) return Echouer(Texte("MSG_ERR_BDD_INCOMPLET", TexteDeChemin(chemin)));
    CFichierAtomique fichier;
    FILE* f = fichier.Ouvrir(chemin);
    if (f) ecrireLignes(*this, f);
    if (!f || !fichier.Valider()) return Echouer(Texte("MSG_ERR_BDD_ECRITURE", TexteDeChemin(chemin)));
    return 1;
}

int CBdd::EcrireMateriaux(const std::string& chemin) {
    return EcrireFichier(chemin, m_MateriauxIncomplets, [](const CBdd& base, FILE* fichier) {
        for (const auto& materiau : base.m_Materiaux) {
            std::fprintf(fichier, "%s\t", materiau->GetLibelle().c_str());
            for (double alpha : materiau->GetAbsorptions()) std::fprintf(fichier, "%g\t", alpha);
            for (double tau : materiau->GetTransmissions()) std::fprintf(fichier, "%g\t", tau);
            std::fputs("\n", fichier);
        }
    });
}

int CBdd::EcrireTypesSource(const std::string& chemin) {
    // An empty list leaves the file as it is.
    if (m_TypesSource.empty() && !m_TypesSourceIncomplets) {
        DebuterOperation();
        return 1;
    }
    return EcrireFichier(chemin, m_TypesSourceIncomplets, [](const CBdd& base, FILE* fichier) {
        for (const auto& type : base.m_TypesSource) {
            std::fputs(type->GetLibelle().c_str(), fichier);
            for (double niveau : type->GetNiveaux()) std::fprintf(fichier, "\t%lf", niveau);
            std::fprintf(fichier, "\t%d", type->EstDirective() ? 1 : 0);
            if (type->EstDirective()) {
                CPoint3D axe;
                type->GetAxe(axe);
                std::fprintf(fichier, "\t%lf\t%lf\t%lf", axe.x, axe.y, axe.z);
                for (const std::vector<s_Lobe>& liste : type->GetLobes()) {
                    std::fprintf(fichier, "\t%d", static_cast<int>(liste.size()));
                    for (const s_Lobe& lobe : liste)
                        std::fprintf(fichier, "\t%lf\t%lf\t%lf", lobe.Phi, lobe.L, lobe.DeltaPhi);
                }
            }
            std::fputs("\n", fichier);
        }
    });
}

namespace {

template <typename Bruit>
void EcrireBruits(const std::vector<std::unique_ptr<Bruit>>& liste, FILE* fichier) {
    for (const auto& bruit : liste) {
        std::fprintf(fichier, "%s\t", bruit->GetLibelle().c_str());
        for (double niveau : bruit->GetNiveaux()) std::fprintf(fichier, "%g\t", niveau);
        std::fputs("\n", fichier);
    }
}

}  // namespace

int CBdd::EcrireBruitsDeFond(const std::string& chemin) {
    return EcrireFichier(chemin, m_BruitsDeFondIncomplets,
                         [](const CBdd& base, FILE* fichier) { EcrireBruits(base.m_BruitsDeFond, fichier); });
}

int CBdd::EcrireBruitsDeParole(const std::string& chemin) {
    return EcrireFichier(chemin, m_BruitsDeParoleIncomplets,
                         [](const CBdd& base, FILE* fichier) { EcrireBruits(base.m_BruitsDeParole, fichier); });
}
