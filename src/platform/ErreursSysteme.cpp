#include "platform/ErreursSysteme.h"

#include <array>
#include <atomic>
#include <cerrno>

#include "platform/AppelsFichiers.h"
#include "platform/FormatTexte.h"

namespace {

struct SErreurNommee {
    int Numero;
    const char* Nom;
};

// The values that reading, writing, renaming and locking files and folders give, and the lock
// file of a folder that this user may not open: each has its own text. The rest are rare enough
// to be named by their number.
constexpr std::array<SErreurNommee, 25> kErreursNommees{{
    {EACCES, "EACCES"},   {EPERM, "EPERM"},     {ENOENT, "ENOENT"}, {ENOTDIR, "ENOTDIR"},
    {EISDIR, "EISDIR"},   {ENOSPC, "ENOSPC"},   {EROFS, "EROFS"},   {EEXIST, "EEXIST"},
    {ENAMETOOLONG, "ENAMETOOLONG"},             {ELOOP, "ELOOP"},   {EDQUOT, "EDQUOT"},
    {EIO, "EIO"},         {EXDEV, "EXDEV"},     {EFBIG, "EFBIG"},   {EMFILE, "EMFILE"},
    {ENFILE, "ENFILE"},   {EBUSY, "EBUSY"},     {ETXTBSY, "ETXTBSY"}, {ENOTEMPTY, "ENOTEMPTY"},
    {ENOMEM, "ENOMEM"},   {EMLINK, "EMLINK"},   {ENOLCK, "ENOLCK"},
    {kVerrouInaccessible, "VERROU_INACCESSIBLE"}, {kContenuAutre, "CONTENU_AUTRE"},
    {kNomVerrouTenu, "NOM_VERROU_TENU"},
}};

std::atomic<SourceTextesErreurs> g_Source{nullptr};

}  // namespace

void DefinirSourceTextesErreurs(SourceTextesErreurs source) { g_Source = source; }

std::string RaisonErreurSysteme(int numero) {
    const char* nom = nullptr;
    for (const SErreurNommee& e : kErreursNommees)
        if (e.Numero == numero) nom = e.Nom;

    const SourceTextesErreurs source = g_Source;
    std::optional<std::string> format;
    if (source) format = source(nom ? std::string("ERREUR_SYSTEME_") + nom : std::string("ERREUR_SYSTEME"));
    if (source && !format && nom) format = source("ERREUR_SYSTEME");
    const CArgumentTexte argument(numero);
    std::string texte;
    if (format && FormaterTexte(*format, {&argument, 1}, texte)) return texte;
    return std::string(nom ? nom : "errno") + " " + std::to_string(numero);
}
