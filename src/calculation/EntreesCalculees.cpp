/*
 * Compares the fingerprint of an input file on disk with that of the input text the project gives
 * now, and keeps both so that a repeated question need not read or write everything again. File
 * entries are keyed by path, project entries by calculation type. An entry serves while the
 * identity, times or counters stored with it compare equal.
 */
#include "calculation/EntreesCalculees.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "calculation/FichierDonneesAcoustique.h"
#include "core/EmpreinteContenu.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/projet/CProjet.h"
#include "platform/AppelsFichiers.h"

namespace {

int64_t Nanosecondes(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

}  // namespace

int CEntreesCalculees::EmpreinteFichier(const std::string& chemin, std::string& empreinte) {
    int fd = -1;
    struct stat etat {};
    if (OuvrirLectureDans(AT_FDCWD, chemin, fd, &etat) != 0) {
        m_Fichiers.erase(chemin);
        return -1;
    }
    SFichier lu;
    // The identity is recorded before the content is read: if the file is written meanwhile, the
    // entry keeps the older times and the next call that sees newer ones reads it again.
    lu.Peripherique = etat.st_dev;
    lu.Noeud = etat.st_ino;
    lu.Taille = etat.st_size;
    lu.Modification = Nanosecondes(etat.st_mtim);
    lu.Changement = Nanosecondes(etat.st_ctim);
    const auto connu = m_Fichiers.find(chemin);
    if (connu != m_Fichiers.end() && connu->second.Peripherique == lu.Peripherique &&
        connu->second.Noeud == lu.Noeud && connu->second.Taille == lu.Taille &&
        connu->second.Modification == lu.Modification && connu->second.Changement == lu.Changement) {
        ::close(fd);
        empreinte = connu->second.Empreinte;
        return 1;
    }
    const int erreur = EmpreinteDescripteur(fd, lu.Empreinte);
    ::close(fd);
    if (erreur != 0) {
        m_Fichiers.erase(chemin);
        return -1;
    }
    empreinte = lu.Empreinte;
    m_Fichiers[chemin] = std::move(lu);
    return 1;
}

namespace {

// The reference speech levels of the database, which the speech inputs are written with and which
// the speech panels can read again from their file.
std::vector<double> ParoleDeReference() {
    const CBruit* parole = CBdd::Instance()->GetBruitDeParoleReference();
    return parole ? parole->GetNiveaux() : std::vector<double>();
}

}  // namespace

int CEntreesCalculees::EmpreinteProjet(const CProjet& projet, TypeCalcul type, std::string& empreinte) {
    // A reference, so the refill below lands in the cache itself. The index is not checked here:
    // Identique tests the range first.
    SProjet& connu = m_Projets[type];
    // The constraint boxes follow the current type, which a switch changes (and counts).
    std::vector<double> parole;
    // For the other types the list stays empty and equals the stored empty one, so a change of
    // reference speech leaves their entries valid.
    if (type == CALCUL_D2S || type == CALCUL_DN) parole = ParoleDeReference();
    if (connu.Ecrit == 0 || connu.Identite != projet.GetIdentite() ||
        connu.Modifications != projet.GetNombreModifications() ||
        connu.TypeCourant != static_cast<int>(projet.GetTypeCalculAcoustique()) || connu.Parole != parole) {
        std::string texte;
        // The keys are stored before the text is built, so an answer of -1 is kept too and is not
        // tried again until a key changes.
        connu = SProjet();
        connu.Identite = projet.GetIdentite();
        connu.Modifications = projet.GetNombreModifications();
        connu.TypeCourant = static_cast<int>(projet.GetTypeCalculAcoustique());
        connu.Parole = std::move(parole);
        // The entities answer whether they count through the current project: this one, for the
        // time it takes, whatever a reading under way made current.
        const CProjetCourantGarde courant(const_cast<CProjet*>(&projet));
        connu.Ecrit = TexteDonneesAcoustique(projet, type, texte);
        if (connu.Ecrit == 1) connu.Empreinte = EmpreinteTexte(texte);
    }
    if (connu.Ecrit != 1) return -1;
    empreinte = connu.Empreinte;
    return 1;
}

int CEntreesCalculees::Identique(const CProjet& projet, TypeCalcul type, const std::string& cheminEntree) {
    // The unsigned cast covers both ends in one test: -1 becomes a huge value and is refused like
    // a type past the last.
    if (static_cast<unsigned>(type) >= static_cast<unsigned>(kNbTypesCalcul)) return -1;
    std::string calculee, actuelle;
    if (EmpreinteFichier(cheminEntree, calculee) != 1 || EmpreinteProjet(projet, type, actuelle) != 1) return -1;
    return calculee == actuelle ? 1 : 0;
}
