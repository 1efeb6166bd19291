#include "platform/CRemplacementFichiers.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

bool EstFichierRegulier(const std::string& chemin) {
    struct stat etat {};
    return ::lstat(chemin.c_str(), &etat) == 0 && S_ISREG(etat.st_mode);
}

bool Renommer(const std::string& source, const std::string& cible) {
    return std::rename(source.c_str(), cible.c_str()) == 0;
}

}  // namespace

CRemplacementFichiers::CRemplacementFichiers(std::string prefixe) : m_Prefixe(std::move(prefixe)) {}

CRemplacementFichiers::~CRemplacementFichiers() {
    if (m_Applique) Annuler();
    // An old file that could not take its name again stays in the working folder, never lost.
    for (const SFichier& f : m_Fichiers)
        if (f.Ancien) return;
    Terminer();
}

bool CRemplacementFichiers::CreerDossierTravail() {
    if (!m_Travail.empty()) return true;
    std::string modele = m_Prefixe + ".XXXXXX";
    if (::mkdtemp(modele.data()) == nullptr) {
        m_Erreur = m_Prefixe;
        return false;
    }
    m_Travail = modele;
    std::error_code erreur;
    if (fs::create_directory(m_Travail + "/nouveaux", erreur) && fs::create_directory(m_Travail + "/anciens", erreur))
        return true;
    m_Erreur = m_Travail;
    Terminer();
    return false;
}

// The files of one change all lie in one folder: their names alone tell them apart.
std::string CRemplacementFichiers::DansTravail(const char* sousDossier, const std::string& chemin) const {
    return m_Travail + "/" + sousDossier + "/" + fs::path(chemin).filename().string();
}

CRemplacementFichiers::SFichier& CRemplacementFichiers::Fichier(const std::string& chemin) {
    for (SFichier& f : m_Fichiers)
        if (f.Chemin == chemin) return f;
    m_Fichiers.push_back({chemin});
    return m_Fichiers.back();
}

std::string CRemplacementFichiers::CheminNouveau(const std::string& chemin) {
    if (!CreerDossierTravail()) return {};
    Fichier(chemin).Nouveau = true;
    return DansTravail("nouveaux", chemin);
}

void CRemplacementFichiers::Retirer(const std::string& chemin) { Fichier(chemin); }

bool CRemplacementFichiers::Appliquer() {
    if (!CreerDossierTravail()) return false;
    m_Applique = true;
    // The old files first, so that no new file is ever seen beside an old one.
    for (SFichier& f : m_Fichiers) {
        if (!EstFichierRegulier(f.Chemin)) continue;
        if (!Renommer(f.Chemin, DansTravail("anciens", f.Chemin))) {
            m_Erreur = f.Chemin;
            Annuler();
            return false;
        }
        f.Ancien = true;
    }
    for (SFichier& f : m_Fichiers) {
        if (!f.Nouveau) continue;
        if (!Renommer(DansTravail("nouveaux", f.Chemin), f.Chemin)) {
            m_Erreur = f.Chemin;
            Annuler();
            return false;
        }
        f.Place = true;
    }
    return true;
}

void CRemplacementFichiers::Annuler() {
    for (SFichier& f : m_Fichiers) {
        if (f.Place && Renommer(f.Chemin, DansTravail("nouveaux", f.Chemin))) f.Place = false;
        if (f.Ancien && Renommer(DansTravail("anciens", f.Chemin), f.Chemin)) f.Ancien = false;
    }
    m_Applique = false;
}

void CRemplacementFichiers::Confirmer() {
    m_Applique = false;
    Terminer();
}

bool CRemplacementFichiers::Garder(const std::string& dossier) {
    m_Applique = false;
    std::error_code erreur;
    fs::remove_all(dossier, erreur);
    bool garde = !erreur;
    const bool anciens = !m_Travail.empty() && !fs::is_empty(m_Travail + "/anciens", erreur);
    if (garde && anciens) garde = Renommer(m_Travail + "/anciens", dossier);
    Terminer();
    return garde;
}

void CRemplacementFichiers::Terminer() {
    if (m_Travail.empty()) return;
    std::error_code erreur;
    fs::remove_all(m_Travail, erreur);
    m_Travail.clear();
}
