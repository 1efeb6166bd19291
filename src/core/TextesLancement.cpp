#include "core/TextesLancement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "core/CLangue.h"
#include "core/ConseilsDroits.h"
#include "core/FileGestionCalculs.h"
#include "core/LancementCalculs.h"
#include "platform/AppelsFichiers.h"
#include "platform/Cp1252.h"
#include "platform/DroitsFichiers.h"
#include "platform/ErreursSysteme.h"
#include "platform/FichierTexte.h"

namespace {

// The message `cle` for a step refused (`erreur`) on the file at `chemin` because its folder's
// sticky bit lets only the file's owner replace or move it: the file, its owner, the folder, its
// rights and the owner again for the way out. Empty when that is not why.
std::string TexteDossierCollant(const char* cle, const std::string& chemin, int erreur) {
    if (erreur != EPERM && erreur != EACCES) return {};
    const std::optional<uid_t> proprietaire = ProprietaireSeulRemplace(chemin);
    if (!proprietaire) return {};
    const std::string nom = NomProprietaire(*proprietaire), dossier = DossierDuChemin(chemin);
    return Texte(cle, TexteDeChemin(chemin), nom, TexteDeChemin(dossier), TexteDroits(dossier), nom);
}

}  // namespace

std::string TexteRefusLancement(const SRefusLancement& refus) {
    const std::string chemin = TexteDeChemin(refus.Chemin);
    switch (refus.Raison) {
    case SRefusLancement::EnCours: return Texte("MSG_ERR_612");
    case SRefusLancement::Lecture: return Texte("MSG_ERR_LECTURE_CALCUL", chemin, RaisonErreurSysteme(refus.Numero));
    case SRefusLancement::Ecriture:
        if (refus.Numero == 0) return Texte("MSG_ERR_005", chemin);
        // Refused for what stands at the name (a link, a folder, a file this user may not change):
        // what it is says more than the reason alone.
        for (const int numero : {EEXIST, EISDIR, EINVAL, ELOOP, EACCES, EPERM})
            if (refus.Numero == numero)
                if (const std::string nature = TexteNatureChemin(refus.Chemin); !nature.empty())
                    return Texte("MSG_ERR_ECRITURE_NATURE", chemin, nature);
        return Texte("MSG_ERR_005_RAISON", chemin, RaisonErreurSysteme(refus.Numero));
    case SRefusLancement::Precedent:
        return Texte("MSG_ERR_PRECEDENT_FIGE", TexteDeChemin(refus.Reste), chemin, RaisonErreurSysteme(refus.Numero),
                     TexteDroits(refus.Chemin));
    case SRefusLancement::FilesPleines: return TexteFilesAttentePleines(refus.Chemin);
    case SRefusLancement::FileAttente: return TexteFileAttenteRefusee(refus.Chemin, refus.Numero);
    case SRefusLancement::Etape:
        if (const std::string collant = TexteDossierCollant("MSG_ERR_LANCEMENT_COLLANT", refus.Chemin, refus.Numero);
            !collant.empty())
            return collant;
        return Texte("MSG_ERR_LANCEMENT_ETAPE", chemin, RaisonErreurSysteme(refus.Numero));
    case SRefusLancement::Restes:
        return Texte("MSG_ERR_LANCEMENT_RESTES", chemin, RaisonErreurSysteme(refus.Numero), TexteDeChemin(refus.Reste));
    case SRefusLancement::Interrompu:
        return Texte("MSG_ERR_REPRISE_CHANGEMENT", chemin, RaisonErreurSysteme(refus.Numero), TexteDeChemin(refus.Reste));
    case SRefusLancement::Occupe:
        if (std::string tenu = TexteNomVerrouTenu("MSG_ERR_NOM_VERROU_PROGRAMME", "MSG_ERR_NOM_VERROU_INCONNU", refus.Chemin,
                                                  refus.Numero);
            !tenu.empty())
            return tenu;
        return Texte("MSG_ERR_CHANGEMENT_EN_COURS", chemin);
    case SRefusLancement::SansVerrou: return Texte("MSG_ERR_SANS_VERROU", chemin);
    case SRefusLancement::AutreFile: return Texte("MSG_ERR_RESTE_AUTRE_INSTALLATION", TexteDeChemin(refus.Reste));
    case SRefusLancement::Etranger: {
        // This user's, it is not as this program makes it; another's, its owner alone may see to it.
        if (refus.Proprietaire == ::geteuid()) return Texte("MSG_ERR_RESTE_NON_CONFORME", TexteDeChemin(refus.Reste), chemin);
        const std::string proprietaire = Utf8VersCp1252(NomUtilisateur(refus.Proprietaire));
        return Texte("MSG_ERR_RESTE_ETRANGER", TexteDeChemin(refus.Reste), proprietaire, proprietaire);
    }
    // Only the manager's state promises a run: a queue file it has not read yet may be one it
    // cannot read.
    case SRefusLancement::EnAttente:
        if (refus.Reste.empty()) return Texte("MSG_CALCUL_EN_ATTENTE");
        return Texte("MSG_CALCUL_EN_ATTENTE_FILE", TexteDeChemin(refus.Reste));
    case SRefusLancement::EtatIllisible: return Texte("MSG_ETAT_GESTIONNAIRE_ILLISIBLE", chemin);
    case SRefusLancement::FileIllisible:
        return Texte("MSG_FILE_ATTENTE_ILLISIBLE", chemin, RaisonErreurSysteme(refus.Numero));
    case SRefusLancement::Projet:
        if (refus.Numero == EINVAL) return Texte("MSG_ERR_PROJET_NOM_LANCEMENT", chemin);
        // What stands at the project's name is not a file (a link, a folder): said, with the way out.
        if (refus.Numero == EISDIR)
            if (const std::string nature = TexteNatureChemin(refus.Chemin); !nature.empty())
                return Texte("MSG_ERR_PROJET_LANCEMENT_NATURE", chemin, nature);
        if (const std::string collant = TexteDossierCollant("MSG_ERR_PROJET_LANCEMENT_COLLANT", refus.Chemin, EPERM);
            !collant.empty())
            return collant;
        return Texte("MSG_ERR_PROJET_LANCEMENT", chemin);
    case SRefusLancement::ProjetChange: return Texte("MSG_ERR_PROJET_CHANGE", chemin);
    case SRefusLancement::VerrouInaccessible: return TexteVerrouInaccessible("MSG_ERR_VERROU_INACCESSIBLE", refus.Chemin);
    case SRefusLancement::DossierProtege:
        return TexteEcritureRefusee("MSG_ERR_DOSSIER_CALCULS_PROTEGE", refus.Chemin, refus.Numero, chemin,
                                    TexteDroits(refus.Chemin), RaisonErreurSysteme(refus.Numero));
    case SRefusLancement::VerrouNonFichier: return TexteVerrouNonFichier("MSG_ERR_VERROU_NON_FICHIER", refus.Chemin);
    case SRefusLancement::Aucune: break;
    }
    return {};
}

std::string TexteVerrouInaccessible(const char* cle, const std::string& chemin) {
    struct stat etat {};
    const std::string proprietaire = lstat(chemin.c_str(), &etat) == 0 ? NomProprietaire(etat.st_uid) : "?";
    // Deleting it is advised only to a user the folder lets delete it: in a folder with the
    // sticky bit, its owner's or the folder's owner's alone.
    const std::string forme = Supprimable(FaitsDroits(chemin, kVerrouInaccessible)) ? cle : std::string(cle) + "_NON_SUPPRIMABLE";
    return Texte(forme, TexteDeChemin(chemin), TexteDroits(chemin), proprietaire);
}

std::string TexteNomVerrouTenu(const char* cleProgramme, const char* cleInconnu, const std::string& dossier, int erreur) {
    const std::optional<STenantNom> tenant = TenantVerrouDeMachine(dossier);
    if (tenant && tenant->Pid != 0 && !tenant->DeLaSuite)
        return Texte(cleProgramme, Utf8VersCp1252(tenant->Programme), std::to_string(tenant->Pid),
                     TexteDeChemin(dossier));
    // Held by a process this user may not look into, or by one gone since.
    if ((tenant && tenant->Pid == 0) || erreur == kNomVerrouTenu) return Texte(cleInconnu, TexteDeChemin(dossier));
    return {};
}

namespace {

// How many leftovers an opening names, one line each; the others are counted. With the
// paragraph they share, the message stays within a small screen's height.
constexpr size_t kRestesDetailles = 4;

// One leftover as a line of the opening's list: its folder's name and what keeps it there.
std::string LigneReste(const SRefusLancement& refus) {
    const std::string nom = TexteDeChemin(NomDuChemin(refus.Reste));
    switch (refus.Raison) {
    case SRefusLancement::AutreFile: return Texte("MSG_ERR_REPRISE_LIGNE_AUTRE_INSTALLATION", nom);
    case SRefusLancement::Etranger:
        if (refus.Proprietaire == ::geteuid()) return Texte("MSG_ERR_REPRISE_LIGNE_NON_CONFORME", nom);
        return Texte("MSG_ERR_REPRISE_LIGNE_ETRANGER", nom, Utf8VersCp1252(NomUtilisateur(refus.Proprietaire)));
    default:
        return Texte("MSG_ERR_REPRISE_LIGNE_ETAPE", nom, TexteDeChemin(refus.Chemin), RaisonErreurSysteme(refus.Numero));
    }
}

}  // namespace

std::string TexteRepriseImpossible(const std::vector<SRefusLancement>& restes) {
    const auto texte = [](const SRefusLancement& refus) {
        if (refus.Raison != SRefusLancement::Lecture) return TexteRefusLancement(refus);
        // A link or a folder at the lock file's name: named, with what stands there.
        if (const std::string verrou = VerrouNonFichier(refus.Chemin, refus.Numero); !verrou.empty())
            return TexteVerrouNonFichier("MSG_ERR_REPRISE_VERROU_NON_FICHIER", verrou);
        return Texte("MSG_ERR_REPRISE_LECTURE", TexteDeChemin(refus.Chemin), RaisonErreurSysteme(refus.Numero));
    };
    if (restes.size() <= 1) return restes.empty() ? std::string() : texte(restes.front());
    // Several: a list of one line each, and once what they share, so the message stays short.
    std::string message = Texte("MSG_ERR_REPRISE_PLUSIEURS", static_cast<int>(restes.size()),
                                TexteDeChemin(DossierDuChemin(restes.front().Reste)));
    for (size_t i = 0; i < restes.size() && i < kRestesDetailles; ++i) message += "\n- " + LigneReste(restes[i]);
    if (restes.size() > kRestesDetailles)
        message += "\n" + Texte("MSG_ERR_REPRISE_AUTRES", static_cast<int>(restes.size() - kRestesDetailles));
    message += "\n\n" + Texte("MSG_ERR_REPRISE_COMMUN");
    return message;
}

std::string VerrouNonFichier(const std::string& dossier, int erreur) {
    // VerrouillerDossier's answers for a link, a pipe or a device (EINVAL) and a folder (EISDIR)
    // at the lock file's name.
    if (erreur != EINVAL && erreur != EISDIR) return {};
    const std::string verrou = dossier + "/" + kNomVerrouDossier;
    NatureChemin nature;
    if (NatureDuChemin(verrou, nature) != 0 || nature == NatureChemin::Absent || nature == NatureChemin::Fichier)
        return {};
    return verrou;
}

std::string TexteVerrouNonFichier(const char* cle, const std::string& chemin) {
    std::string nature = TexteNatureChemin(chemin);
    // Gone since the refusal: what it was is no longer known.
    if (nature.empty()) nature = Texte("MSG_NATURE_INCONNUE");
    return Texte(cle, TexteDeChemin(chemin), nature);
}

std::string TexteEnregistrementRefuse(const std::string& chemin, int erreurVerrou) {
    const std::string dossier = DossierDuChemin(chemin);
    // The folder's lock held: by another program, named as a launch names it; else by a change of ours.
    if (erreurVerrou == EWOULDBLOCK || erreurVerrou == kNomVerrouTenu) {
        if (std::string tenu = TexteNomVerrouTenu("MSG_ERR_ENREGISTREMENT_NOM_VERROU_PROGRAMME",
                                                  "MSG_ERR_ENREGISTREMENT_NOM_VERROU_INCONNU", dossier, erreurVerrou);
            !tenu.empty())
            return tenu;
        return Texte("MSG_ERR_ENREGISTREMENT_OCCUPE", TexteDeChemin(dossier));
    }
    if (const std::string verrou = VerrouNonFichier(dossier, erreurVerrou); !verrou.empty())
        return TexteVerrouNonFichier("MSG_ERR_ENREGISTREMENT_VERROU_NON_FICHIER", verrou);
    // Another's file in a folder with the sticky bit: rights of its own would not let it be replaced.
    if (const std::string collant = TexteDossierCollant("MSG_ERR_630_COLLANT", chemin, EPERM); !collant.empty())
        return collant;
    if (const std::string nature = TexteNatureChemin(chemin); !nature.empty())
        return Texte("MSG_ERR_630_NATURE", TexteDeChemin(chemin), nature);
    return Texte("MSG_ERR_630", TexteDeChemin(chemin));
}
