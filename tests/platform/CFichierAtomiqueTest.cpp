#include "platform/CFichierAtomique.h"
#include "platform/ErreursSysteme.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"

namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

class FichierAtomique : public ::testing::Test {
protected:
    // A test may leave the folder read-only: writable again, so that it can go.
    void TearDown() override { fs::permissions(m_Dossier.Chemin(), fs::perms::owner_all, fs::perm_options::add); }

    std::string Chemin(const std::string& nom) const { return m_Dossier / nom; }

    std::string Ancien(const std::string& nom) const {
        const std::string chemin = Chemin(nom);
        std::ofstream(chemin) << "ancien\n";
        return chemin;
    }

    // The names in a folder (the test's own by default), sorted: a temporary file left shows here.
    V Fichiers(const std::string& dossier = "") const {
        V noms;
        for (const auto& entree : fs::directory_iterator(dossier.empty() ? m_Dossier.Texte() : dossier))
            noms.push_back(entree.path().filename().string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }

    static mode_t Droits(const std::string& chemin) {
        struct stat etat {};
        EXPECT_EQ(stat(chemin.c_str(), &etat), 0);
        return etat.st_mode & 07777;
    }

    CDossierTemporaire m_Dossier{"atomique"};
};

TEST_F(FichierAtomique, ValiderRemplaceLAncienFichierEtGardeSesDroits) {
    const std::string chemin = Ancien("projet.hvn");
    ASSERT_EQ(chmod(chemin.c_str(), 0640), 0);
    CFichierAtomique fichier;
    FILE* f = fichier.Ouvrir(chemin);
    ASSERT_NE(f, nullptr) << fichier.Erreur();
    std::fputs("nouveau\n", f);
    EXPECT_EQ(LireFichierTest(chemin), "ancien\n") << "the target changed before Valider";
    ASSERT_TRUE(fichier.Valider()) << fichier.Erreur();
    EXPECT_FALSE(fichier.EstOuvert());
    EXPECT_EQ(LireFichierTest(chemin), "nouveau\n");
    EXPECT_EQ(Droits(chemin), 0640u);
    EXPECT_EQ(Fichiers(), V{"projet.hvn"});

    // A new file gets the permissions the umask leaves.
    const mode_t masque = umask(027);
    const std::string nouveau = Chemin("nouveau.hvn");
    FILE* g = fichier.Ouvrir(nouveau);
    umask(masque);
    ASSERT_NE(g, nullptr) << fichier.Erreur();
    std::fputs("premier\n", g);
    ASSERT_TRUE(fichier.Valider()) << fichier.Erreur();
    EXPECT_EQ(LireFichierTest(nouveau), "premier\n");
    EXPECT_EQ(Droits(nouveau), 0640u);
    EXPECT_EQ(Fichiers(), (V{"nouveau.hvn", "projet.hvn"}));
}

// A write the file system refuses (the file size limit here, as a full disk would) is found when
// the file is validated: the old file stays and the reason is given.
TEST_F(FichierAtomique, EcritureRefuseeGardeLAncienFichier) {
    const std::string chemin = Ancien("rapport.doc");
    CFichierAtomique fichier;
    FILE* f = fichier.Ouvrir(chemin);
    ASSERT_NE(f, nullptr) << fichier.Erreur();

    rlimit limite {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limite), 0);
    const rlimit avant = limite;
    limite.rlim_cur = 1024;
    const auto signalAvant = signal(SIGXFSZ, SIG_IGN);   // the write fails with EFBIG instead
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    const std::string bloc(64 * 1024, 'x');
    std::fwrite(bloc.data(), 1, bloc.size(), f);
    const bool valide = fichier.Valider();
    setrlimit(RLIMIT_FSIZE, &avant);
    signal(SIGXFSZ, signalAvant);

    EXPECT_FALSE(valide);
    EXPECT_FALSE(fichier.EstOuvert());
    EXPECT_EQ(fichier.NumeroErreur(), EFBIG);
    EXPECT_NE(fichier.Erreur().find(RaisonErreurSysteme(EFBIG)), std::string::npos) << fichier.Erreur();
    EXPECT_NE(fichier.Erreur().find(chemin), std::string::npos) << fichier.Erreur();
    EXPECT_EQ(LireFichierTest(chemin), "ancien\n");
    EXPECT_EQ(Fichiers(), V{"rapport.doc"});
}

TEST_F(FichierAtomique, CibleQuiNePeutEtreRemplacee) {
    // A folder where the target should be: the temporary file is written, the rename refused.
    const std::string dossier = Chemin("bloque.dat");
    fs::create_directory(dossier);
    CFichierAtomique fichier;
    ASSERT_NE(fichier.Ouvrir(dossier), nullptr) << fichier.Erreur();
    EXPECT_FALSE(fichier.Valider());
    EXPECT_NE(fichier.Erreur().find("remplacement"), std::string::npos) << fichier.Erreur();
    EXPECT_TRUE(fs::is_directory(dossier));
    EXPECT_EQ(Fichiers(), V{"bloque.dat"});

    // No folder to write in.
    EXPECT_EQ(fichier.Ouvrir(Chemin("absent/projet.hvn")), nullptr);
    EXPECT_NE(fichier.Erreur().find(RaisonErreurSysteme(ENOENT)), std::string::npos) << fichier.Erreur();
    EXPECT_EQ(Fichiers(), V{"bloque.dat"});

    // A name that ends with "/" names a folder, where the system creates no file: nothing was
    // refused, and the file went inside the folder or into one that does not exist.
    for (const std::string& nom : {Chemin("nouveau/"), dossier + "/"}) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(fichier.Ouvrir(nom), nullptr);
        EXPECT_EQ(fichier.NumeroErreur(), EISDIR) << fichier.Erreur();
    }
    EXPECT_EQ(Fichiers(), V{"bloque.dat"});
    EXPECT_EQ(Fichiers(dossier), V{});

    // A folder the user may not write to (root writes anyway).
    if (geteuid() == 0) return;
    const std::string lectureSeule = Chemin("lecture-seule");
    fs::create_directory(lectureSeule);
    const std::string chemin = lectureSeule + "/projet.hvn";
    std::ofstream(chemin) << "ancien\n";
    ASSERT_EQ(chmod(lectureSeule.c_str(), 0555), 0);
    EXPECT_EQ(fichier.Ouvrir(chemin), nullptr);
    EXPECT_NE(fichier.Erreur().find(RaisonErreurSysteme(EACCES)), std::string::npos) << fichier.Erreur();
    chmod(lectureSeule.c_str(), 0755);
    EXPECT_EQ(LireFichierTest(chemin), "ancien\n");
    EXPECT_EQ(Fichiers(lectureSeule), V{"projet.hvn"});
}

// A writer dropped, abandoned or opened again without Valider leaves the target as it was and
// no temporary file behind.
TEST_F(FichierAtomique, SansValiderRienNeChange) {
    const std::string chemin = Ancien("palettes.dat");
    {
        CFichierAtomique fichier;
        ASSERT_NE(fichier.Ouvrir(chemin), nullptr) << fichier.Erreur();
        std::fputs("perdu\n", fichier.Fichier());
        EXPECT_EQ(Fichiers().size(), 2u);
    }
    EXPECT_EQ(LireFichierTest(chemin), "ancien\n");
    EXPECT_EQ(Fichiers(), V{"palettes.dat"});

    CFichierAtomique fichier;
    ASSERT_NE(fichier.Ouvrir(chemin), nullptr);
    std::fputs("perdu\n", fichier.Fichier());
    fichier.Abandonner();
    EXPECT_FALSE(fichier.Valider());
    EXPECT_FALSE(fichier.Erreur().empty());
    EXPECT_EQ(Fichiers(), V{"palettes.dat"});

    // Opening again drops the first temporary file; only the second one is put in place.
    ASSERT_NE(fichier.Ouvrir(chemin), nullptr);
    std::fputs("perdu\n", fichier.Fichier());
    const std::string autre = Chemin("autre.dat");
    FILE* f = fichier.Ouvrir(autre);
    ASSERT_NE(f, nullptr);
    std::fputs("garde\n", f);
    ASSERT_TRUE(fichier.Valider()) << fichier.Erreur();
    EXPECT_EQ(LireFichierTest(chemin), "ancien\n");
    EXPECT_EQ(LireFichierTest(autre), "garde\n");
    EXPECT_EQ(Fichiers(), (V{"autre.dat", "palettes.dat"}));
}

}  // namespace
