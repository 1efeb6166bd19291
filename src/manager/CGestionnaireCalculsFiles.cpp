// What Halvane asks of the manager through files: the signal file that brings the window to the
// front, and the queue files imported (ImporterFilesAttente, ImporterFichierFile), with those
// that could not be deleted remembered and those that cannot be read told (ErreurFilesAttente).
#include "manager/CGestionnaireCalculs.h"

#include "core/CLangue.h"
#include "core/EmpreinteContenu.h"
#include "platform/AppelsFichiers.h"
#include "platform/Cp1252.h"
#include "platform/ErreursSysteme.h"
#include "platform/FichierTexte.h"

#include <cerrno>
#include <string_view>
#include <unordered_map>

namespace {

// Whether a queue line asks for a run its calculation's files already hold. A launch takes the
// calculation's files away (a split one's base files with its parts') before it names its queue
// file, so a line beside a log was served: read again from a queue file that could not be
// deleted. Consolidation removes the parts' files and leaves the base's log. A line that names
// its input's content was served only by a run of that content: an older run's files put in its
// place, or a consolidated base whose parts' inputs are gone, tell no run of it. 0, or the errno
// of a look that failed with its path: then it is not known, and nothing may be started on it.
int DemandeDejaServie(const LigneCalcul& demande, bool& servie, std::string& chemin) {
    servie = false;
    chemin = demande.Chemin + ".log";
    if (const int erreur = LireFichierExiste(chemin, servie)) return erreur;
    if (servie) {
        if (demande.Entree.empty()) return 0;
        std::string contenu;
        chemin = demande.Chemin + ".dat";
        const int erreur = EmpreinteContenu(chemin, contenu);
        // No input there, or nothing one can read as one: not this line's run.
        if (erreur != 0 && !AucunFichierRegulier(erreur)) return erreur;
        servie = erreur == 0 && contenu == demande.Entree;
        return 0;
    }
    if (demande.Parallele != "O") return 0;
    bool entree = false;
    chemin = demande.Chemin + ".dat";
    if (const int erreur = LireFichierExiste(chemin, entree)) return erreur;
    if (entree || !demande.Entree.empty()) return 0;
    chemin = CGestionnaireCalculs::BaseCalcul(demande.Chemin) + ".log";
    return LireFichierExiste(chemin, servie);
}

}  // namespace

bool CGestionnaireCalculs::TraiterSignal() {
    const std::string chemin = CheminSignal();
    const SEmpreinteFichier identite = EmpreinteFichierSansLien(chemin);
    // One that could not be deleted (another user's, in a folder with the sticky bit) counts
    // again only once dated anew by another request.
    if (!identite.Existe || identite == m_SignalNonSupprime) {
        if (!identite.Existe) m_SignalNonSupprime = {};
        return false;
    }
    const int erreur = SupprimerFichierSeul(chemin);
    m_SignalNonSupprime = erreur == 0 || erreur == ENOENT ? SEmpreinteFichier{} : identite;
    return true;
}

void CGestionnaireCalculs::ImporterFilesAttente() {
    for (int k = 0; k < kNombreFilesAttente && !Interrompu(); ++k) {
        const std::string chemin = CheminFileAttente(k);
        const SEmpreinteFichier identite = EmpreinteFichierSansLien(chemin);
        const auto retenue = m_FilesNonSupprimees.find(k);
        if (retenue != m_FilesNonSupprimees.end()) {
            // Its rows were taken: read again, it would start its calculations at every scan.
            if (identite.Existe && identite == retenue->second.Identite) continue;
            m_FilesNonSupprimees.erase(retenue);   // deleted at last, or another file at its name
            m_FilesRetenuesEcrites = false;
        }
        if (!identite.Existe) {
            m_FilesIllisibles.erase(k);
            continue;
        }
        const std::vector<LigneCalcul> avant = m_Lignes;
        std::string illisible;
        if (ImporterFichierFile(chemin, &illisible) < 0) {
            // Left for a later scan, and said until it can be read or has gone: Halvane shows
            // its calculations waiting. Rights are the cure only when they refused it: a link is
            // never followed, whatever its target's, and a folder or a pipe is never read.
            const int erreur = errno;
            const std::string file = TexteDeChemin(chemin);
            std::string& texte = m_FilesIllisibles[k];
            if (!illisible.empty())
                texte = Texte("GC_FILE_CALCUL_ILLISIBLE", file, TexteDeChemin(illisible), RaisonErreurSysteme(erreur));
            else if (erreur == EACCES || erreur == EPERM)
                texte = Texte("GC_FILE_ILLISIBLE", file, RaisonErreurSysteme(erreur), TexteDroits(chemin));
            else if (erreur == ELOOP) texte = Texte("GC_FILE_LIEN", file);
            else if (erreur == EISDIR || erreur == EINVAL) texte = Texte("GC_FILE_NON_REGULIERE", file);
            else texte = Texte("GC_FILE_ERREUR", file, RaisonErreurSysteme(erreur));
            continue;
        }
        m_FilesIllisibles.erase(k);
        // The requests are on disk in the state file before their queue file goes.
        if (EnregistrerEtat() < 0) {
            m_Lignes = avant;
            continue;
        }
        const int erreur = SupprimerFichierSeul(chemin);
        if (erreur == 0 || erreur == ENOENT) continue;
        // Remembered only when it is still the file read: one put at its name meanwhile is read
        // at the next scan.
        if (EmpreinteFichierSansLien(chemin) != identite) continue;
        m_FilesNonSupprimees[k] = {identite, erreur};
        m_FilesRetenuesEcrites = false;
    }
    // A write that fails is tried again at the next scan; meanwhile the memory holds.
    if (!m_FilesRetenuesEcrites) m_FilesRetenuesEcrites = EcrireFilesRetenues();
}

std::string CGestionnaireCalculs::CheminFilesRetenues() const {
    return m_Liste.Chemin().empty() ? std::string() : CheminFilesLues(DossierDuChemin(m_Liste.Chemin()));
}

bool CGestionnaireCalculs::EcrireFilesRetenues() {
    const std::string chemin = CheminFilesRetenues();
    if (chemin.empty()) return true;
    if (m_FilesNonSupprimees.empty()) {
        const int erreur = SupprimerFichierSeul(chemin);
        if (erreur == 0 || erreur == ENOENT) return true;
        // Another user's that only its owner may delete: emptied, it remembers nothing either.
        if ((erreur != EPERM && erreur != EACCES) || !AEcrireSurPlace(chemin)) return false;
    }
    const std::string texte = TexteFilesLues(m_FilesNonSupprimees);
    // Written whole aside, then renamed over the old one: a manager ended meanwhile finds one
    // or the other.
    return EcrireFichierDuDossier(chemin, texte).empty();
}

void CGestionnaireCalculs::LireFilesRetenues() {
    const std::string chemin = CheminFilesRetenues();
    // A line that does not read as written is passed over: its queue file, if still there, is
    // imported again, and what it asked for that was served is not run again.
    if (chemin.empty()) return;
    for (auto& [numero, file] : LireFilesLues(chemin)) m_FilesNonSupprimees[numero] = file;
}

std::function<bool()> CGestionnaireCalculs::Relance(const std::string& base,
                                                   std::shared_ptr<const std::atomic<bool>> relancee) const {
    std::map<int, SEmpreinteFichier> retenues;
    for (const auto& [numero, file] : m_FilesNonSupprimees) retenues.emplace(numero, file.Identite);
    return [solveur = RepertoireSolveur(), base, retenues = std::move(retenues), relancee = std::move(relancee)] {
        // The queue files imported and not deleted asked for nothing new.
        if (CalculDansFilesAttente(solveur, base, [&](int numero) {
                const auto retenue = retenues.find(numero);
                return retenue != retenues.end() &&
                       EmpreinteFichierSansLien(::CheminFileAttente(solveur, numero)) == retenue->second;
            }))
            return true;
        // Read after the queue files: a request is told to the operation before its file goes.
        return relancee && relancee->load();
    };
}

std::string CGestionnaireCalculs::ErreurFilesAttente() const {
    std::string texte;
    const auto ajouter = [&texte](const std::string& ligne) { texte += (texte.empty() ? "" : "\n") + ligne; };
    for (const auto& [numero, file] : m_FilesNonSupprimees) {
        const std::string chemin = CheminFileAttente(numero);
        ajouter(Texte("GC_FILE_NON_SUPPRIMEE", TexteDeChemin(chemin), RaisonErreurSysteme(file.Erreur), TexteDroits(chemin)));
    }
    for (const auto& [numero, erreur] : m_FilesIllisibles) ajouter(erreur);
    return texte;
}

int CGestionnaireCalculs::ImporterFichierFile(const std::string& chemin, std::string* illisible) {
    std::vector<LigneCalcul> demandes;
    const int nombre = LireFichierFile(chemin, demandes);
    if (demandes.empty()) return nombre;

    // Which requests were served, read before anything changes: one that cannot be told leaves
    // the whole file for a later scan. Served, its row shows what its files tell.
    std::vector<char> servies(demandes.size(), 0);
    for (size_t d = 0; d < demandes.size(); ++d) {
        bool servie = false;
        std::string fichier;
        int erreur = DemandeDejaServie(demandes[d], servie, fichier);
        if (erreur == 0 && servie && !ActualiserLigne(demandes[d], &fichier, &erreur) && erreur == 0) erreur = EIO;
        if (erreur != 0) {
            if (illisible) *illisible = fichier;
            errno = erreur;
            return -1;
        }
        servies[d] = servie;
    }

    // Every row by its path, so that each request finds the first row of its path at once: a
    // queue of tens of thousands of lines is taken in one pass, not one search of the whole queue
    // per line. Rows of one path are chained in row order (a hand-made state may hold a path
    // twice). A finished row that leaves its place is only marked here; the marked rows go in one
    // pass at the end. The keys view the rows' own paths, which stay in place: the queue's room
    // is reserved before any row is added.
    constexpr size_t kAucune = static_cast<size_t>(-1);
    struct SChaine {
        size_t Premiere, Derniere;
    };
    m_Lignes.reserve(m_Lignes.size() + demandes.size());
    std::unordered_map<std::string_view, SChaine> parChemin;
    parChemin.reserve(m_Lignes.size() + demandes.size());
    std::vector<size_t> suivante(m_Lignes.size(), kAucune);
    auto chainer = [&](size_t i) {
        const auto [place, nouvelle] = parChemin.try_emplace(m_Lignes[i].Chemin, SChaine{i, i});
        if (nouvelle) return;
        SChaine& chaine = place->second;
        if (chaine.Premiere == kAucune) chaine.Premiere = i;
        else suivante[chaine.Derniere] = i;
        chaine.Derniere = i;
    };
    for (size_t i = 0; i < m_Lignes.size(); ++i) chainer(i);
    std::vector<char> partie(m_Lignes.size(), 0);   // 1: the row leaves its place
    for (size_t d = 0; d < demandes.size(); ++d) {
        LigneCalcul& demande = demandes[d];
        // A calculation a damaged list lost, asked for again: its row is back.
        if (!m_CalculsPerdus.empty() &&
            m_CalculsPerdus.erase(demande.Parallele == "O" ? BaseCalcul(demande.Chemin) : demande.Chemin) > 0)
            m_CalculPerduRedemande = true;
        // An operation under way on the calculation asks whether it was launched again; its
        // queue file may be gone once the state is written: it is told now.
        if (!m_Operations.empty())
            if (const auto operation = m_Operations.find(demande.Parallele == "O" ? BaseCalcul(demande.Chemin) : demande.Chemin);
                operation != m_Operations.end())
                operation->second.Relancee->store(true);
        const auto chaine = parChemin.find(demande.Chemin);
        const bool tenue = chaine != parChemin.end() && chaine->second.Premiere != kAucune;
        if (tenue && !EtatFinal(m_Lignes[chaine->second.Premiere].Etat)) {
            // The same run asked again: a queue file imported again after its manager was
            // killed before deleting it, or a half-done calculation launched anew. Its files
            // tell its state.
            LigneCalcul& meme = m_Lignes[chaine->second.Premiere];
            meme.Parallele = demande.Parallele;
            meme.Depart = demande.Depart;
            meme.Entree = demande.Entree;   // the input the launch that asked wrote
            continue;
        }
        if (servies[d]) {
            // Started again, it would delete the results of the run it asked for. Its finished
            // row tells them; without one (cleaned), a row shows them as its files tell (read above).
            if (tenue) continue;
        } else {
            // A new launch of the calculation owns its files: a start that failed before leaves
            // them to it.
            if (!m_EchecsEnSuspens.empty())
                m_EchecsEnSuspens.erase(demande.Parallele == "O" ? BaseCalcul(demande.Chemin) : demande.Chemin);
            if (tenue) {
                // A finished row's files were deleted by the new launch: the request takes the
                // queue's end.
                const size_t premiere = chaine->second.Premiere;
                partie[premiere] = 1;
                chaine->second.Premiere = suivante[premiere];
            }
        }
        m_Lignes.push_back(std::move(demande));
        suivante.push_back(kAucune);
        partie.push_back(0);
        chainer(m_Lignes.size() - 1);
    }
    size_t garde = 0;
    for (size_t i = 0; i < m_Lignes.size(); ++i) {
        if (partie[i]) continue;
        if (garde != i) m_Lignes[garde] = std::move(m_Lignes[i]);
        ++garde;
    }
    m_Lignes.resize(garde);
    return nombre;
}
