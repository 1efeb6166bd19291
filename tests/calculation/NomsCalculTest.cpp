/*
 * Checks how calculation file names grow from a project path: the extension goes, then an
 * underscore and the type's suffix are added, then a part number. A table of paths covers the
 * first step alone. The second test covers the suffixes, the composed bases and the suffix taken
 * from a project.
 */
#include "calculation/NomsCalcul.h"

#include <gtest/gtest.h>

#include "model/projet/CProjet.h"

TEST(NomsCalcul, LaBaseDuProjetPerdSeulementLExtensionDuNomDeFichier) {
    struct Cas {
        const char* nom;
        const char* chemin;
        const char* base;
    };
    const Cas cas[] = {
        {"chemin Windows", "D:\\etudes\\atelier.hvn", "D:\\etudes\\atelier"},
        {"chemin Linux", "/home/etudes/atelier.hvn", "/home/etudes/atelier"},
        {"dernier point seulement", "/etudes/atelier.v2.hvn", "/etudes/atelier.v2"},
        // A "." in a folder name is no extension: the folder must stay whole.
        {"point dans un dossier, fichier sans extension", "/a.b/c", "/a.b/c"},
        {"point dans un dossier, fichier avec extension", "/a.b/c.hvn", "/a.b/c"},
        {"point dans un dossier Windows", "D:\\etudes.2024\\atelier", "D:\\etudes.2024\\atelier"},
        {"separateurs melanges", "D:\\etudes.2024/atelier", "D:\\etudes.2024/atelier"},
        {"sans dossier", "atelier.hvn", "atelier"},
        {"sans extension ni dossier", "atelier", "atelier"},
        {"vide", "", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(BaseProjet(c.chemin), c.base);
    }
}

TEST(NomsCalcul, SuffixesEtBasesDesTypes) {
    const char* suffixes[] = {"propa", "dl2", "tr", "d2s", "dn"};
    for (int type = 0; type < 5; ++type) {
        // Starting from "x" proves that the call replaces the old text instead of appending to it.
        std::string suffixe = "x";
        SuffixeTypeCalcul(type, suffixe);
        EXPECT_EQ(suffixe, suffixes[type]);
    }
    // Types just outside 0 to 4, and one far above, must clear the string, not leave "x" in it.
    for (int type : {-1, 5, 255}) {
        std::string suffixe = "x";
        SuffixeTypeCalcul(type, suffixe);
        EXPECT_EQ(suffixe, "") << type;
    }
    EXPECT_EQ(GetBaseCalcul("D:\\etudes\\atelier.hvn", 1), "D:\\etudes\\atelier_dl2");
    EXPECT_EQ(GetBaseCalcul("/a.b/c", 0), "/a.b/c_propa");
    EXPECT_EQ(ComposerBaseCalcul("/etudes/nouveau", 4), "/etudes/nouveau_dn");
    // The part index counts from 0 but the name counts from 1, so index 11 gives "_12".
    EXPECT_EQ(BasePartie("/etudes/atelier_propa", 0), "/etudes/atelier_propa_1");
    EXPECT_EQ(BasePartie("/etudes/atelier_propa", 11), "/etudes/atelier_propa_12");

    CProjet projet(0);
    projet.SetTypeCalculAcoustique(CALCUL_D2S);
    std::string suffixe;
    SuffixeTypeCalculProjet(projet, suffixe);
    EXPECT_EQ(suffixe, "d2s");
}
