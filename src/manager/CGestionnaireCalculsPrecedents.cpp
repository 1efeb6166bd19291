// The results a deferred launch kept aside: forgotten or given back once the rows tell which
// (SuivreResultatsPrecedents, ReglerResultatsPrecedents), by an operation, the rows saying why
// while that waits; and a calculation whose engine could not start, its files put back as they
// were before its launch (SuivreEchecLancement). Also whether a folder holds a change of
// calculations' files left half-done.
#include "manager/CGestionnaireCalculs.h"

#include "core/CLangue.h"
#include "core/CalculsDelaisses.h"
#include "core/EtatCalcul.h"
#include "core/FormesChangements.h"
#include "manager/CGestionnaireCalculsInterne.h"
#include "platform/AppelsFichiers.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/Cp1252.h"
#include "platform/ErreursSysteme.h"
#include "platform/FichierTexte.h"

#include <algorithm>
#include <ctime>
#include <string_view>
#include <sys/stat.h>

namespace {

// A split calculation's parts are read with its base; another's folder is not listed for them.
LectureParties LesParties(bool partie) { return partie ? LectureParties::Lues : LectureParties::Aucune; }

// Whether one of the names is a working folder of a change of calculations' files
// ("<nom>.<genre>.XXXXXX"). Told from the names alone.
bool NomsDeChangement(const std::vector<std::string>& noms) {
    return std::any_of(noms.begin(), noms.end(), [](const std::string& nom) {
        const SNomTravail travail = LireNomTravail(nom);
        return !travail.Calcul.empty() &&
               std::find(kSuffixesChangements.begin(), kSuffixesChangements.end(), travail.Genre) != kSuffixesChangements.end();
    });
}

// The folders whose listings are remembered at most: a queue's calculations lie in a few.
constexpr size_t kNombreListesRetenues = 256;

// A row's message followed by `suite` (" ; ..."); on a row without one (an interrupted run's),
// `suite` alone, as a sentence.
std::string MessageSuivi(const std::string& message, const std::string& suite) {
    if (!message.empty()) return message + suite;
    std::string texte = suite.starts_with(" ; ") ? suite.substr(3) : suite;
    if (!texte.empty() && texte[0] >= 'a' && texte[0] <= 'z') texte[0] = static_cast<char>(texte[0] - 'a' + 'A');
    return texte;
}

}  // namespace

bool CGestionnaireCalculs::ChangementLaisseDans(const std::string& dossier) {
    const auto identite = [&dossier]() -> std::optional<SIdentiteDossier> {
        struct stat etat;
        if (stat(dossier.c_str(), &etat) != 0) return {};
        return SIdentiteDossier{etat.st_dev, etat.st_ino, {etat.st_mtim.tv_sec, etat.st_mtim.tv_nsec},
                                {etat.st_ctim.tv_sec, etat.st_ctim.tv_nsec}};
    };
    timespec debut {};
    clock_gettime(CLOCK_REALTIME, &debut);
    const std::optional<SIdentiteDossier> avant = identite();
    if (!avant) return true;   // cannot be told: as if there were one
    const auto vu = m_ChangementsVus.find(dossier);
    if (vu != m_ChangementsVus.end() && vu->second.Dossier == *avant &&
        (vu->second.Sure || vu->second.Actualisation == m_Actualisation))
        return vu->second.Laisse;

    std::vector<std::string> noms;
    if (ListerDossier(dossier, noms) != 0) return true;
    const bool laisse = NomsDeChangement(noms);
    // Remembered only when the folder did not change meanwhile. Across refreshes, only when its last
    // change is well before the listing: within one tick of the file times, a working folder
    // made after the listing could leave the same dates.
    const std::optional<SIdentiteDossier> apres = identite();
    if (apres == avant) {
        if (m_ChangementsVus.size() >= kNombreListesRetenues) m_ChangementsVus.clear();
        const auto derniere = std::max(avant->Modification[0], avant->Changement[0]);
        m_ChangementsVus[dossier] = {*avant, derniere + kMargeDateDossier < debut.tv_sec, m_Actualisation, laisse};
    } else {
        m_ChangementsVus.erase(dossier);
    }
    return laisse;
}

bool CGestionnaireCalculs::AppliquerReglement(const std::string& base, bool partie, const SResultatOperation& resultat) {
    // Left for a failed start meanwhile: that puts the files back whole.
    if (!m_PrecedentsEnSuspens.count(base)) return false;
    if (resultat.Fait) {
        const size_t avant = m_ReglementsBloques.count(base);
        SortirPrecedentsEnSuspens(base);
        return avant > 0;
    }
    // Read otherwise under the lock: the next scan chooses again, the rows saying what they said.
    if (resultat.Raison.empty()) return false;
    // Its finished rows say why after their own message, as a withdrawal's do.
    SReglementBloque& bloque = m_ReglementsBloques[base];
    if (resultat.AttendUnePersonne) NoterBlocage(bloque.Blocage, resultat);
    else bloque.Blocage = {};
    const std::string suite = Texte(resultat.AttendUnePersonne ? "GC_PRECEDENTS_BLOQUES" : "GC_PRECEDENTS_REPORTES", resultat.Raison);
    bool changee = false;
    for (LigneCalcul& ligne : m_Lignes) {
        if (ligne.Chemin.empty() || !EtatFinal(ligne.Etat) || RetraitEnCours(ligne) || !RangeeDuCalcul(ligne, base, partie)) continue;
        auto& [propre, dit] = bloque.Messages[ligne.Chemin];
        if (ligne.Message != dit) propre = ligne.Message;   // its own, or one it was given since
        dit = MessageDeCellule(MessageSuivi(propre, suite));
        changee |= ligne.Message != dit;
        ligne.Message = dit;
    }
    return changee;
}

void CGestionnaireCalculs::SortirPrecedentsEnSuspens(const std::string& base) {
    m_PrecedentsEnSuspens.erase(base);
    const auto bloque = m_ReglementsBloques.find(base);
    if (bloque == m_ReglementsBloques.end()) return;
    for (LigneCalcul& ligne : m_Lignes)
        if (const auto m = bloque->second.Messages.find(ligne.Chemin); m != bloque->second.Messages.end() && ligne.Message == m->second.second)
            ligne.Message = m->second.first;
    m_ReglementsBloques.erase(bloque);
}

void CGestionnaireCalculs::SuivreResultatsPrecedents(size_t i) {
    const LigneCalcul& ligne = m_Lignes[i];
    const bool partie = ligne.Parallele == "O";
    if (!CheminCalculValide(ligne.Chemin, partie)) return;
    // A run whose engine has not started calculating yet leaves them where they are.
    if (!EtatFinal(ligne.Etat) && LirePidCalcul(ligne.Chemin + ".log") == 0) return;
    ReglerResultatsPrecedents(partie ? BaseCalcul(ligne.Chemin) : ligne.Chemin, partie);
}

void CGestionnaireCalculs::ReglerResultatsPrecedents(const std::string& base, bool partie) {
    // A calculation that could not start has its files, kept results included, put back whole.
    if (m_EchecsEnSuspens.count(base)) {
        SortirPrecedentsEnSuspens(base);
        return;
    }
    m_PrecedentsEnSuspens[base] = partie;
    if (OperationEnCours(base)) return;
    // Nothing kept, no project kept for a launch this run ended, and no change of the folder left
    // half-done that may hold them out of their place: nothing to do. A change left so is taken
    // up by the operation, under the lock.
    // Kept results that cannot be looked at are looked at again at the next scan.
    NatureChemin nature;
    if (NatureDuChemin(DossierResultatsPrecedents(base), nature) != 0) return;
    const bool gardes = nature == NatureChemin::Dossier || ChangementLaisseDans(DossierDuChemin(base));
    // A kept project that cannot be read is not told over here: the forgetting reads it again
    // under the lock, and leaves it while it cannot.
    bool projetFini = false;
    std::string cheminIllisible;
    const bool projetIllisible = !gardes && ProjetGardeFini(base, {}, projetFini, cheminIllisible) != 0;
    if (!gardes && !projetFini && !projetIllisible) {
        SortirPrecedentsEnSuspens(base);
        return;
    }
    // The engine writes its pid once it has taken its input and its parameters and starts
    // calculating: from then on the new results are the calculation's, and the kept ones can
    // only go. Never given back over a part that calculated, even when forgetting failed; and
    // neither while that cannot be told. Read here to choose, and read again by the operation
    // under the lock once every leftover of the folder is taken up: when it reads otherwise,
    // nothing is done and the next scan chooses again.
    const int commence = CalculACommence(base, LesParties(partie));
    if (commence < 0) return;
    // A split calculation's parts are its results only once consolidated whole: while an input
    // of one of them still waits to be run, the calculation may be withdrawn (a part failed or
    // was stopped, or is still to come), and a withdrawal gives them back. They go once none waits.
    if (commence > 0 && partie) {
        SPartiesDecoupe parties;
        if (PartiesDecoupe(base, parties) < 0) return;
        if (parties.Attend) {
            SortirPrecedentsEnSuspens(base);
            return;
        }
    }
    // Without kept results, only a run that started calculating has something to forget.
    if (commence == 0 && !gardes) {
        SortirPrecedentsEnSuspens(base);
        return;
    }
    if (commence == 0) {
        for (const LigneCalcul& autre : m_Lignes) {
            if (autre.Chemin.empty()) continue;
            if (autre.Chemin != base && (autre.Parallele != "O" || BaseCalcul(autre.Chemin) != base)) continue;
            // A run still to end decides when it does; a withdrawal gives them back itself.
            if (!EtatFinal(autre.Etat) || RetraitEnCours(autre)) {
                SortirPrecedentsEnSuspens(base);
                return;
            }
        }
    }
    // One that waits for a person is tried again once its folder has changed or its delay passed.
    if (const auto bloque = m_ReglementsBloques.find(base);
        bloque != m_ReglementsBloques.end() && bloque->second.Blocage.Delai > 0 && !BlocageEchu(bloque->second.Blocage, base))
        return;
    const auto travail = [base, partie, commence, solveur = RepertoireSolveur()](const std::function<bool()>& relance) {
        SResultatOperation resultat;
        SSuiviRestitution suivi;
        if (commence > 0) {
            suivi.Encore = [&] { return CalculACommence(base, LesParties(partie)) > 0; };
            resultat.Fait = OublierResultatsPrecedents(base, solveur, resultat.Raison, &suivi);
        } else {
            suivi.Encore = [&] { return CalculACommence(base, LesParties(partie)) == 0; };
            resultat.Fait =
                RestaurerResultatsPrecedents(base, solveur, resultat.Raison, relance, false, &suivi) != Restitution::Impossible;
        }
        resultat.AttendUnePersonne = suivi.AttendUnePersonne;
        resultat.ProjetGarde = suivi.ProjetGarde;
        resultat.RaisonGarde = suivi.RaisonGarde;
        return resultat;
    };
    LancerOperation(base, partie, GenreOperation::Reglement, travail);
}

void CGestionnaireCalculs::SuivreEchecLancement(const std::string& base, bool partie) {
    SortirPrecedentsEnSuspens(base);
    m_EchecsEnSuspens[base] = partie;
    if (OperationEnCours(base)) return;
    // A part started a moment ago opens its files soon: nothing of the calculation moves before
    // its engine has ended.
    for (const LigneCalcul& ligne : m_Lignes) {
        if (RangeeDuCalcul(ligne, base, partie) && m_Lances.count(ligne.Chemin)) {
            const std::string raison = Texte("GC_MOTEUR_DEMARRE", TexteDeChemin(ligne.Chemin));
            DireEchecLancement(base, partie, Texte("GC_LANCEMENT_REPORTE", raison));
            return;
        }
    }
    // Once an engine of it has started calculating, the kept results are the calculation's no
    // more: never given back over a part that calculated. Read again under the lock.
    int erreur = 0;
    std::string illisible;
    const int commence = CalculACommence(base, LesParties(partie), &erreur, &illisible);
    if (commence < 0) {
        DireEchecLancement(base, partie,
                           Texte("GC_LANCEMENT_REPORTE", Texte("MSG_RESTITUTION_ETAPE", TexteDeChemin(illisible),
                                                               RaisonErreurSysteme(erreur))));
        return;
    }
    const auto travail = [base, partie, commence, solveur = RepertoireSolveur()](const std::function<bool()>& relance) {
        SResultatOperation resultat;
        SSuiviRestitution suivi;
        if (commence > 0) {
            suivi.Encore = [&] { return CalculACommence(base, LesParties(partie)) > 0; };
            if (!OublierResultatsPrecedents(base, solveur, resultat.Raison, &suivi)) {
                resultat.AttendUnePersonne = suivi.AttendUnePersonne;
                return resultat;
            }
        }
        // The calculation's files leave all together, the kept ones taking their names; never
        // while an engine holds one of them, nor over a part that calculated.
        suivi.Encore = [&] { return CalculACommence(base, LesParties(partie)) == 0 || !DossierExiste(DossierResultatsPrecedents(base)); };
        resultat.Fait = RestaurerResultatsPrecedents(base, solveur, resultat.Raison, relance, /*supprimerSinon*/ true, &suivi) !=
                        Restitution::Impossible;
        resultat.AttendUnePersonne = suivi.AttendUnePersonne;
        resultat.ProjetGarde = suivi.ProjetGarde;
        resultat.RaisonGarde = suivi.RaisonGarde;
        return resultat;
    };
    const bool lancee = LancerOperation(base, partie, GenreOperation::Echec, travail);
    // Said at the first try; a later one leaves the reason of the last in place.
    if (lancee && std::any_of(m_Lignes.begin(), m_Lignes.end(), [&](const LigneCalcul& l) {
            return l.Etat == kEtatNOK && RangeeDuCalcul(l, base, partie) && l.Message == kMessageErreurLancement;
        }))
        DireEchecLancement(base, partie, Texte("GC_LANCEMENT_EN_COURS"));
}

void CGestionnaireCalculs::DireEchecLancement(const std::string& base, bool partie, const std::string& suite) {
    const std::string message = MessageDeCellule(kMessageErreurLancement + suite);
    const std::string_view erreur = kMessageErreurLancement;
    for (LigneCalcul& ligne : m_Lignes)
        if (ligne.Etat == kEtatNOK && RangeeDuCalcul(ligne, base, partie) && ligne.Message.compare(0, erreur.size(), erreur) == 0)
            ligne.Message = message;
}
