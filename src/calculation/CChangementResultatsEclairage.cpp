/*
 * Carries each lighting result from the engine's working folder to a place supplied by the file
 * replacement, then has the whole set applied and confirmed. Callers lock first, then take or copy
 * each result, and validate last. Failures come from two sources, the replacement itself and the
 * copies made here, and the failure message draws on both.
 */
#include "calculation/CChangementResultatsEclairage.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "calculation/ExecutionEclairage.h"
#include "core/CLangue.h"
#include "core/FormesChangements.h"
#include "core/LancementCalculs.h"
#include "platform/Cp1252.h"
#include "platform/ErreursSysteme.h"

namespace fs = std::filesystem;

CChangementResultatsEclairage::CChangementResultatsEclairage(const std::string& base, const std::string& dossierFile)
    : m_Base(base), m_Remplacement(base + ".eclairage", FormesCalculs()) {
    m_Remplacement.DefinirDossierFile(dossierFile);
}

std::string CChangementResultatsEclairage::Verrouiller() {
    if (m_Remplacement.Verrouiller()) return {};
    return TexteRefusChangement(m_Remplacement);
}

std::string CChangementResultatsEclairage::Prendre(const std::string& dossier, const SResultatEclairage& r) {
    // The final name is registered here: base "/p/Hall" with Cible "Eclairmt.dat" gives
    // "/p/Hall_Eclairmt.dat", while the path returned is the working one.
    const std::string place = m_Remplacement.CheminNouveau(m_Base + "_" + r.Cible);
    if (place.empty() || DeplacerFichierResultat(dossier + "/" + r.Source, place) != 1) return {};
    return place;
}

std::string CChangementResultatsEclairage::Copier(const std::string& dossier, const SResultatEclairage& r) {
    const std::string cible = m_Base + "_" + r.Cible;
    const std::string place = m_Remplacement.CheminNouveau(cible);
    if (place.empty()) return {};
    const fs::path source = fs::path(dossier) / r.Source;
    std::error_code erreur;
    if (!fs::is_regular_file(source, erreur)) {
        m_Erreur = source.string();
        // A directory fails the test without any system error, so ENOENT gives the message a
        // reason.
        m_NumeroErreur = erreur ? erreur.value() : ENOENT;
        return {};
    }
    fs::copy_file(source, place, fs::copy_options::overwrite_existing, erreur);
    if (erreur) {
        m_Erreur = cible;
        m_NumeroErreur = erreur.value();
        return {};
    }
    return place;
}

// Confirmer runs only once Appliquer has succeeded.
bool CChangementResultatsEclairage::Valider() { return m_Remplacement.Appliquer() && m_Remplacement.Confirmer(); }

std::string CChangementResultatsEclairage::MessageEchec() const {
    const CRemplacementFichiers& c = m_Remplacement;
    // The replacement's own error takes precedence; a failed copy is reported only when it has
    // none.
    if (c.Erreur().empty()) {
        if (m_Erreur.empty()) return {};
        return Texte("MSG_ERR_ECLAIRAGE_ETAPE", TexteDeChemin(m_Erreur), RaisonErreurSysteme(m_NumeroErreur));
    }
    const std::string etape = TexteDeChemin(c.Erreur()), raison = RaisonErreurSysteme(c.NumeroErreur());
    if (!c.Restes().empty()) return Texte("MSG_ERR_ECLAIRAGE_RESTES", etape, raison, TexteDeChemin(c.Restes()));
    return Texte("MSG_ERR_ECLAIRAGE_ETAPE", etape, raison);
}
