// The decay zone window: a new zone's start, the checks in their order, the storing of new and
// edited zones, and the cell diameter, which reaches the project only with a stored zone.
#include <QCheckBox>
#include <QPushButton>

#include "ui/acoustique/TDefinitionZoneDeDecroissance.h"
#include "ui/acoustique/TImporterSourceRecepteur.h"
#include "ProjetRecepteurs.h"

namespace {

// Drives the decay zone window through its fields and buttons and checks what reaches the project.
// A test opens the window with Zone, fills it with SaisieValide or with single edits, clicks OK,
// then reads the modal result, the messages shown and the stored zones. Answers to questions are
// queued in Script() before the click, because the window asks them while the click is being
// handled. The cell diameter is read from CCelluleAcoustique by calculation type and not from a
// zone, so it is checked apart from the records that Zones() returns.
class ZoneDeDecroissanceTest : public ProjetRecepteursTest {
protected:
    // GoogleTest builds a new fixture for each test, so a test starts from a new DL2 project; one
    // that needs another type calls NouveauProjet again.
    ZoneDeDecroissanceTest() { NouveauProjet(CALCUL_DL2); }

    // A negative index opens the window on a new zone; 0 opens it on the project's first zone.
    TDefinitionZoneDeDecroissance& Zone(int indice) { return Dialogue<TDefinitionZoneDeDecroissance>(indice); }

    // A valid new zone: Z1 at (5, 2.5, 1.2), 90 dB, X+ over 24 m.
    static void SaisieValide(TDefinitionZoneDeDecroissance& d) {
        // The diameter and the four lengths are left alone, so they keep what the window opened
        // with: 1 and 24 for a new zone.
        Ecrire(d.EditLibelle, "Z1");
        Ecrire(d.EditX, "5");
        Ecrire(d.EditY, R(2.5));
        Ecrire(d.EditH, R(1.2));
        Ecrire(d.EditPuissance, "90");
        // Needed for a valid entry: with no direction ticked, OK is refused with MSG_ERR_396.
        d.Xplus->setChecked(true);
    }
    // The project's zones, as their records read.
    std::string Zones() {
        // Joining the records in index order lets one string comparison catch an added, lost,
        // reordered or altered zone.
        std::string texte;
        for (int i = 0; i < m_Projet->GetNbZonesDeDecroissance(); ++i) texte += EnTexte(*m_Projet->GetZoneDeDecroissance(i));
        return texte;
    }
};

TEST_F(ZoneDeDecroissanceTest, UneNouvelleZoneDemarreSansDirectionALaLongueurMaximale) {
    TDefinitionZoneDeDecroissance& d = Zone(-1);
    EXPECT_EQ(Lire(d.EditH), R(0.01));
    EXPECT_EQ(Lire(d.EditDiam), "1");
    for (QCheckBox* boite : {d.Xplus, d.Xmoins, d.Yplus, d.Ymoins}) EXPECT_FALSE(boite->isChecked());
    for (QLineEdit* longueur : {d.EditXPlus, d.EditXMoins, d.EditYPlus, d.EditYMoins}) {
        EXPECT_EQ(Lire(longueur), "24");
        // A length can be typed only while its direction is ticked; Y+ below is taken through both
        // states.
        EXPECT_FALSE(longueur->isEnabled());
    }
    EXPECT_TRUE(d.LabelMessageSource->isVisible());
    d.Yplus->setChecked(true);
    EXPECT_TRUE(d.EditYPlus->isEnabled());
    d.Yplus->setChecked(false);
    EXPECT_FALSE(d.EditYPlus->isEnabled());
}

TEST_F(ZoneDeDecroissanceTest, LesVerificationsRefusentDansLeurOrdreSansToucherAuProjet) {
    AjouterZone("Z0", {2, 2.5, 1.2}, 6);
    struct SCas {
        const char* Nom;
        // Gets a window already filled by SaisieValide and spoils it, so the message expected
        // comes from that change alone.
        std::function<void(TDefinitionZoneDeDecroissance&)> Changer;
        std::string Message;
        bool Question = false;   // a readable other diameter is asked about first (Yes)
    };
    // The first case empties both the label and the power and expects only the label's message,
    // which fixes the order of those two checks. Y- is not ticked in these cases, yet its length
    // is still checked. The limits are tried just past their edge: 24.5 m against 24, and 1.51 m
    // against 1.5.
    const SCas cas[] = {
        {"libelle vide", [](auto& d) { Ecrire(d.EditLibelle, ""); Ecrire(d.EditPuissance, ""); }, Texte("MSG_ERR_389")},
        {"libelle avec fin de ligne", [](auto& d) { Ecrire(d.EditLibelle, "a\nb"); }, Texte("MSG_LIBELLE_REFUSE")},
        {"x illisible", [](auto& d) { Ecrire(d.EditX, "x"); }, Texte("MSG_ERR_384")},
        {"y illisible", [](auto& d) { Ecrire(d.EditY, "y"); }, Texte("MSG_ERR_385")},
        {"hauteur illisible", [](auto& d) { Ecrire(d.EditH, ""); }, Texte("MSG_ERR_386")},
        {"puissance vide", [](auto& d) { Ecrire(d.EditPuissance, ""); }, Texte("MSG_ERR_387")},
        {"hauteur negative", [](auto& d) { Ecrire(d.EditH, "-1"); }, Texte("MSG_ERR_388")},
        {"diametre illisible", [](auto& d) { Ecrire(d.EditDiam, "d"); }, Texte("MSG_ERR_231")},
        {"diametre negatif", [](auto& d) { Ecrire(d.EditDiam, "-1"); }, Texte("MSG_ERR_232"), true},
        // Z0's cells lie 2.5 m from the walls y = 0 and y = 5.
        {"diametre sortant des cellules", [](auto& d) { Ecrire(d.EditDiam, "6"); }, Texte("MSG_ERR_233"), true},
        {"longueur x+ illisible", [](auto& d) { Ecrire(d.EditXPlus, "l"); }, Texte("MSG_ERR_390")},
        {"longueur x- illisible", [](auto& d) { Ecrire(d.EditXMoins, "l"); }, Texte("MSG_ERR_391")},
        {"longueur y+ illisible", [](auto& d) { Ecrire(d.EditYPlus, "l"); }, Texte("MSG_ERR_392")},
        {"longueur y- illisible (desactivee)", [](auto& d) { Ecrire(d.EditYMoins, ""); }, Texte("MSG_ERR_393")},
        {"longueur negative", [](auto& d) { Ecrire(d.EditYMoins, "-1"); }, Texte("MSG_ERR_394")},
        {"longueur de 24,5 m", [](auto& d) { Ecrire(d.EditXPlus, R(24.5)); }, Texte("MSG_ERR_395")},
        {"aucune direction", [](auto& d) { d.Xplus->setChecked(false); }, Texte("MSG_ERR_396")},
        {"source hors du batiment", [](auto& d) { Ecrire(d.EditX, "12"); }, Texte("MSG_ERR_397")},
        {"source a 1,51 m", [](auto& d) { Ecrire(d.EditH, R(1.51)); }, Texte("MSG_ERR_398")},
    };
    const std::string avant = Zones();
    for (const SCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TDefinitionZoneDeDecroissance& d = Zone(-1);
        SaisieValide(d);
        c.Changer(d);
        // Queued only for a readable diameter other than 1; an unreadable one is refused before
        // the question, and the answer would be left over.
        if (c.Question) Script().AjouterReponse(IDYES);   // MSG_QUES_058
        d.ButtonOK->click();
        std::vector<std::string> montres = Montres();
        // The question is shown before the refusal, so it is dropped to compare the refusal alone.
        // The test for empty matters because erasing from an empty vector is undefined.
        if (c.Question && !montres.empty()) montres.erase(montres.begin());
        EXPECT_EQ(montres, std::vector<std::string>{c.Message});
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_EQ(Zones(), avant);
        // Checked in each case, since a diameter kept after a refusal would also carry over into
        // the cases that follow.
        EXPECT_EQ(CCelluleAcoustique::GetDiametre(CALCUL_DL2), 1.0);
    }
    Script().VerifierScriptEpuise();
}

TEST_F(ZoneDeDecroissanceTest, UneNouvelleZoneEstAjouteeAuxLimitesDeHauteurEtDeLongueur) {
    // -2 instead of -1: the count going from 0 to 1 shows that this index adds a zone too.
    TDefinitionZoneDeDecroissance& d = Zone(-2);
    SaisieValide(d);
    // Exactly 1.5 m is accepted, while 1.51 m is refused in the test above, so the limit itself is
    // allowed.
    Ecrire(d.EditH, R(1.5));
    d.Xmoins->setChecked(true);
    Ecrire(d.EditXMoins, "0");   // passes, and gives that direction no cell
    d.ButtonOK->click();
    EXPECT_EQ(d.ModalResult(), mrOk);
    // ASSERT stops the test here, so the zone is not read through an index that does not exist.
    ASSERT_EQ(m_Projet->GetNbZonesDeDecroissance(), 1);
    const CZoneDeDecroissance* zone = m_Projet->GetZoneDeDecroissance(0);
    EXPECT_EQ(zone->GetLibelle(), "Z1");
    EXPECT_EQ(zone->GetPuissance(), 90);
    EXPECT_EQ(zone->GetNbCellulesXPlus(), 2);   // 3 and 4 m; 6 m is past the wall at x = 10
    EXPECT_EQ(zone->GetNbCellulesXMoins(), 0);
}

TEST_F(ZoneDeDecroissanceTest, UnTypeAutreQueDL2RefuseLaZone) {
    // Takes the place of the fixture's DL2 project. The same entry is valid there, so the refusal
    // comes from the type, although its message is the one used for a source that is too high.
    NouveauProjet(CALCUL_TR);
    TDefinitionZoneDeDecroissance& d = Zone(-1);
    SaisieValide(d);
    d.ButtonOK->click();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_398")});
    EXPECT_EQ(m_Projet->GetNbZonesDeDecroissance(), 0);
}

TEST_F(ZoneDeDecroissanceTest, UneZoneEditeeEstRemplaceeApresConfirmationEtGardeSesRayons) {
    CZoneDeDecroissance* ancienne = AjouterZone("Z0", {2, 2.5, 1.2});
    // The test enters no ray count in the window, so finding 7000 at the end shows that it was
    // carried over from the old zone.
    ancienne->SetNbRayons(7000);
    // Kept as a plain number, so the comparison after the replacement does not read through the
    // old pointer.
    const int numero = ancienne->GetNumeroEntite();
    // Clears the flag after the setup, so that a later EstModifie can only come from the window.
    m_Projet->SetModifie(false);

    TDefinitionZoneDeDecroissance& d = Zone(0);
    EXPECT_TRUE(d.Xplus->isChecked());
    EXPECT_TRUE(d.EditXPlus->isEnabled());
    // OK on an unchanged zone closes the window as a cancel, with no question and no change to the
    // project.
    d.ButtonOK->click();
    EXPECT_EQ(d.ModalResult(), mrCancel);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(Montres().empty());
    EXPECT_FALSE(m_Projet->EstModifie());

    // Refusals of a changed zone keep the window open.
    struct SCas {
        const char* Nom;
        std::function<void(TDefinitionZoneDeDecroissance&)> Changer;
        std::string Message;
    };
    // These messages differ from a new zone's for the same faults: 399 and 400 here, 397 and 398
    // there. With x at 8, the nearest X+ cell, 3 m away, would be at 11, past the wall at x = 10,
    // so no cell is left.
    const SCas refus[] = {
        {"hors du batiment", [](auto& d) { Ecrire(d.EditY, "6"); }, Texte("MSG_ERR_399")},
        {"trop haute", [](auto& d) { Ecrire(d.EditH, R(1.51)); }, Texte("MSG_ERR_400")},
        {"sans cellule", [](auto& d) { Ecrire(d.EditX, "8"); }, Texte("MSG_ERR_499")},
    };
    for (const SCas& c : refus) {
        SCOPED_TRACE(c.Nom);
        TDefinitionZoneDeDecroissance& e = Zone(0);
        c.Changer(e);
        e.ButtonOK->click();
        // The refusal is the only message, so the replacement is not asked about until the zone
        // has passed its checks.
        EXPECT_EQ(Montres(), std::vector<std::string>{c.Message});
        EXPECT_EQ(e.ModalResult(), mrNone);
        // Comparing pointers shows that the same object is still stored, not an equal copy.
        EXPECT_EQ(m_Projet->GetZoneDeDecroissance(0), ancienne);
    }

    TDefinitionZoneDeDecroissance& f = Zone(0);
    Ecrire(f.EditLibelle, "Z2");
    Script().AjouterReponse(IDNO);
    f.ButtonOK->click();
    EXPECT_EQ(f.ModalResult(), mrCancel);
    EXPECT_EQ(m_Projet->GetZoneDeDecroissance(0), ancienne);
    EXPECT_FALSE(m_Projet->EstModifie());

    TDefinitionZoneDeDecroissance& g = Zone(0);
    Ecrire(g.EditLibelle, "Z2");
    Script().AjouterReponse(IDYES);
    g.ButtonOK->click();
    EXPECT_EQ(g.ModalResult(), mrOk);
    // Fetched again from the project, because a confirmed replacement may leave the earlier
    // pointer stale.
    const CZoneDeDecroissance* nouvelle = m_Projet->GetZoneDeDecroissance(0);
    EXPECT_EQ(nouvelle->GetLibelle(), "Z2");
    EXPECT_EQ(nouvelle->GetNumeroEntite(), numero);
    EXPECT_EQ(nouvelle->GetNbRayons(), 7000);
    Script().VerifierScriptEpuise();
}

TEST_F(ZoneDeDecroissanceTest, UnDiametreChangeNAtteintLeProjetQuAvecUneZoneGardee) {
    // Its cell at 8 m lies 0.4 m from the wall x = 10: out with a diameter of 1, in with 0.5.
    AjouterZone("Z0", {1.6, 2.5, 1.2});
    const std::string avant = Zones();

    // Refused zone: the diameter and every zone stay as they were.
    TDefinitionZoneDeDecroissance& d = Zone(-1);
    SaisieValide(d);
    Ecrire(d.EditX, "11");
    Ecrire(d.EditDiam, R(0.5));
    Script().AjouterReponse(IDYES);
    d.ButtonOK->click();
    // The diameter question comes first, so the refusal is the last message shown.
    EXPECT_EQ(Montres().back(), Texte("MSG_ERR_397"));
    EXPECT_EQ(CCelluleAcoustique::GetDiametre(CALCUL_DL2), 1.0);
    EXPECT_EQ(Zones(), avant);

    // Declined replacement: the same.
    TDefinitionZoneDeDecroissance& e = Zone(0);
    Ecrire(e.EditDiam, R(0.5));
    // Answers are used in the order they are queued: the diameter is asked about before the
    // replacement.
    Script().AjouterReponse(IDYES);   // MSG_QUES_058
    Script().AjouterReponse(IDNO);    // MSG_QUES_032
    e.ButtonOK->click();
    EXPECT_EQ(e.ModalResult(), mrCancel);
    EXPECT_EQ(CCelluleAcoustique::GetDiametre(CALCUL_DL2), 1.0);
    EXPECT_EQ(Zones(), avant);

    // No to the diameter question: the old diameter, the rest of the entry applied.
    TDefinitionZoneDeDecroissance& f = Zone(-1);
    SaisieValide(f);
    Ecrire(f.EditDiam, R(0.5));
    Script().AjouterReponse(IDNO);
    f.ButtonOK->click();
    EXPECT_EQ(f.ModalResult(), mrOk);
    EXPECT_EQ(CCelluleAcoustique::GetDiametre(CALCUL_DL2), 1.0);
    // Z0 and the zone just added: answering No drops only the diameter, not the entry.
    EXPECT_EQ(m_Projet->GetNbZonesDeDecroissance(), 2);

    // A stored zone takes the diameter to every zone: Z0 has one more cell with half its margin.
    const int avantCellules = m_Projet->GetZoneDeDecroissance(0)->GetNbCellules();
    TDefinitionZoneDeDecroissance& g = Zone(-1);
    // Same label and position as the zone stored just before; a duplicate is accepted.
    SaisieValide(g);
    Ecrire(g.EditDiam, R(0.5));
    Script().AjouterReponse(IDYES);
    g.ButtonOK->click();
    EXPECT_EQ(g.ModalResult(), mrOk);
    EXPECT_EQ(CCelluleAcoustique::GetDiametre(CALCUL_DL2), 0.5);
    EXPECT_EQ(m_Projet->GetZoneDeDecroissance(0)->GetNbCellules(), avantCellules + 1);
    Script().VerifierScriptEpuise();
}

TEST_F(ZoneDeDecroissanceTest, LImportPrendLaSourceSeulementEtCaptureEnOctaves_Lisible) {
    AjouterSourcePropagation("Machine", {3.25, 1.5, 1});
    TDefinitionZoneDeDecroissance& d = Zone(-1);
    bool celluleCachee = false;
    // The callback runs while ButtonImporterClick has the import window open, and its return value
    // becomes that window's result. The captured flag must therefore outlive the call.
    Script().AjouterModal([&celluleCachee](QDialog& fenetre) {
        auto& import = dynamic_cast<TImporterSourceRecepteur&>(fenetre);
        // isHidden tells whether a widget was itself hidden, whereas isVisible is also false when
        // only its parent is not shown.
        celluleCachee = import.GroupBoxCellules->isHidden() && import.CheckBoxImporterSource->isHidden();
        return int(mrOk);
    });
    d.ButtonImporterClick();
    EXPECT_TRUE(celluleCachee);
    EXPECT_EQ(Lire(d.EditLibelle), "Machine");
    EXPECT_EQ(Lire(d.EditX), R(3.25));
    EXPECT_EQ(Lire(d.EditH), "1");

    // Cancelled: nothing changes.
    Ecrire(d.EditLibelle, "Autre");
    Script().AjouterModal([](QDialog&) { return int(mrCancel); });
    d.ButtonImporterClick();
    EXPECT_EQ(Lire(d.EditLibelle), "Autre");

    d.Xplus->setChecked(true);
    Ecrire(d.EditPuissance, "95");
    QCoreApplication::sendPostedEvents();   // the layout after the captions, as the event loop does
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "ZoneDeDecroissance").empty());
    Script().VerifierScriptEpuise();
}

}  // namespace
