// Adding the lighting map to the report: the project's picture and site once, then a heading
// that says what the map shows, the faces mapped, an optional view of the project, the map, the
// files of an averaged map and the user's comments.
#include <QGroupBox>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <qcustomplot.h>

#include "calculation/MoyenneEclairements.h"
#include "charts/CLegendePalette.h"
#include "charts/CSerieGrilleCouleur.h"
#include "charts/CSerieLignes.h"
#include "charts/OutilsGraphe.h"
#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "model/eclairage/CLocalisation.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "results/GrapheRapport.h"
#include "results/eclairage/TResultatCartographieEclairage.h"

namespace {

constexpr CStyleTexte kStyleTitre{.Taille = 12, .Souligne = true};
constexpr CStyleTexte kStyleCorps{.Taille = 12};
constexpr CStyleTexte kStylePetit{.Taille = 10};

}  // namespace

// The class of the picked entity decides which function names the face, and the label is the
// entity's name followed by that face, separated by a space.
std::string TResultatCartographieEclairage::LibelleSelection(const s_SelCartoEclairage& s) const {
    std::string libelle;
    const CEntite* choisie = s.EntiteChoisie;
    if (dynamic_cast<const CGroupeVolume*>(choisie)) {
        LibelleFaceVolume(s.Face, libelle);
    } else if (dynamic_cast<const CPlanEcran*>(choisie)) {
        LibelleFaceEcran(s.Face, libelle);
    } else if (dynamic_cast<const CGroupeProfileCercle*>(choisie)) {
        LibelleFaceProfile(s.Face, libelle);
    } else if (const auto* puits = dynamic_cast<const CGroupePuitsDeLumiere*>(choisie)) {
        CGroupePuitsDeLumiere::LibelleFaceDeGroupe(*puits, s.EntiteCartographiee, s.Face, libelle);
    } else {
        // A null picked entity fails every cast and ends here as well, which is why the last line
        // can use choisie without a test. With no mapped entity either, the label is empty.
        return s.EntiteCartographiee ? s.EntiteCartographiee->GetNom() : std::string();
    }
    return choisie->GetNom() + " " + libelle;
}

// Does nothing, and says nothing, without a project or an open report. The sections are written
// one after the other, so the order of the calls is the order of the text in the document.
void TResultatCartographieEclairage::ButtonAjouterDansRapportEclairClick() {
    CDocRtf* rapport = m_Hote.Rapport();
    if (!m_Projet || !rapport || !rapport->EstOuvert()) return;
    CProjet& projet = *m_Projet;
    const bool naturel = projet.GetTypeEclairage() == ECLAIRAGE_NATUREL;
    bool imagesEnPlace = true;
    {
        // The enclosing block ends this object's life before the message at the end waits for the
        // user.
        CSablier sablier;

        // 1. The project's picture and its site, once per report.
        if (!projet.GetDessinDansRapportEclairage()) {
            m_Hote.MontrerDessinProjet(this);
            // The site lines are for natural lighting only and need a location in the project;
            // otherwise just the picture is added.
            if (const CLocalisation* site = projet.GetLocalisation(); naturel && site) {
                static const char* const kCiels[] = {"RTF_065", "RTF_066", "RTF_067"};
                // A sky type outside 0 to 2 has no entry in kCiels, and its line then holds the
                // label alone.
                const int ciel = site->GetTypeDeCiel();
                const std::string lignes[] = {
                    site->GetVille(),
                    Texte("RTF_057") + FloatToStr(site->GetLatitude()),
                    Texte("RTF_058") + FloatToStr(site->GetLongitude()),
                    Texte("RTF_059") + FloatToStr(site->GetMeridienStandard()),
                    Texte("RTF_060") + std::to_string(site->GetJour()) + "/" + std::to_string(site->GetMois()) + "/" +
                        std::to_string(site->GetAnnee()),
                    Texte("RTF_061") + (ciel >= 0 && ciel < 3 ? Texte(kCiels[ciel]) : std::string()),
                    Texte("RTF_062") + FloatToStr(site->GetCoefReflexionSol()),
                    Texte("RTF_063") + FloatToStr(site->GetOrientationBatiment()),
                    Texte("RTF_064") + FloatToStr(site->GetTempsStandard()),
                };
                rapport->FinParagraphe();
                for (const std::string& ligne : lignes) {
                    rapport->EcrireTexte(ligne, 0, kStyleCorps);
                    rapport->FinParagraphe();
                }
            }
        }

        // 2-4. What the map shows.
        rapport->SautDePage();
        rapport->EcrireTexte(Texte("RTF_050"), 2, kStyleTitre);
        // The manual box comes first: when it is checked, an imported map is still announced with
        // RTF_051.
        rapport->EcrireTexte(Texte(CheckBoxManuelEclair->isChecked() ? "RTF_051"
                                   : projet.GetCartographieImportee() ? "RTF_052"
                                                                      : "RTF_068"),
                             2, kStyleTitre);
        rapport->EcrireTexte(Texte(LissageEclair->isChecked() ? "RTF_053" : "RTF_054"), 2, kStyleTitre);
        rapport->FinParagraphe();
        // The kind is tested before it serves as an index, since an artificial project gives -1.
        if (naturel && TypeResultat() >= 0)
            rapport->EcrireTexte(DepuisQ(ItemsResultats[TypeResultat()]->text()), 2, kStyleTitre);
        rapport->FinParagraphe();

        // 5. The faces mapped.
        std::string surfaces = Texte("RTF_055");
        bool premiere = true;
        for (const s_SelCartoEclairage& s : Selections()) {
            if (!premiere) surfaces += ", ";
            surfaces += LibelleSelection(s);
            premiere = false;
        }
        rapport->EcrireTexte(surfaces, 2, kStyleTitre);
        rapport->FinParagraphe();

        // 6-8. The view of the project and the map; the chart is left as it was.
        std::vector<bool> visibles;
        // Visibility is saved by position and put back by position further down, so no series may
        // be added to or removed from the chart in between.
        for (int i = 0; i < Cartographie->plottableCount(); ++i) visibles.push_back(Cartographie->plottable(i)->visible());
        const int plan = PlanCarte();
        // The 3D view comes from the host, the 2D one from this chart with some series hidden;
        // with neither, the map stands alone and is made taller below.
        if (RadioButton3DEclair->isChecked()) {
            m_Hote.MontrerDessinProjetCompact(this);
        } else if (RadioButton2DEclair->isChecked()) {
            // The outline of the plane, the openings and the labels, without cells or scale.
            for (int i = 0; i < Cartographie->plottableCount(); ++i) Cartographie->plottable(i)->setVisible(true);
            _CellulesSerie->setVisible(false);
            // The outline of the current plane is drawn here even when AfficherProjetEclair is
            // unchecked, because it is the subject of this picture.
            for (int p : {0, 1, 2}) SerieProjetPlan(p)->setVisible(p == plan);
            Legende->setVisible(false);
            SousTitre->setVisible(false);
            // The call stands on the left of && so that it runs even after an earlier failure;
            // reversed, one failed picture would skip the next.
            imagesEnPlace = InsererGraphe(*rapport, 11) && imagesEnPlace;
        }
        rapport->FinParagraphe();
        rapport->FinParagraphe();

        // Starts again from everything hidden, which undoes the 2D view's settings, then shows the
        // scale, the cells and the level labels, with the plane's outline only if the user asked
        // for it.
        for (int i = 0; i < Cartographie->plottableCount(); ++i) Cartographie->plottable(i)->setVisible(false);
        SerieProjetPlan(plan)->setVisible(AfficherProjetEclair->isChecked());
        for (QCPAbstractPlottable* s : std::initializer_list<QCPAbstractPlottable*>{_EchelleSerie, _CellulesSerie, _NiveauxSerie})
            s->setVisible(true);
        Legende->setVisible(true);
        SousTitre->setVisible(true);
        double hauteur = 11;
        if (RadioButtonAucuneEclair->isChecked()) {
            // Without a project view the map is 16 cm high, and more when the right margin exceeds
            // 25, up to 20 cm. A margin of 29 gives 22 / 18 = 1.22, so 19 cm; a margin of 34 gives
            // 1.5, so 24, held at 20.
            const double f = m_MargeDroite <= 25 ? 1.0 : (m_MargeDroite - 7) / 18.0;
            hauteur = std::min(20.0, std::trunc(16 * f));
        }
        imagesEnPlace = InsererGraphe(*rapport, hauteur) && imagesEnPlace;
        for (int i = 0; i < Cartographie->plottableCount(); ++i) Cartographie->plottable(i)->setVisible(visibles[i]);
        // Changing visibility does not repaint a QCustomPlot, so without this the window would
        // keep showing the report's version.
        Cartographie->replot();

        // 9. The files of an averaged map, without their folders.
        if (projet.GetNatureCartographie() == CARTO_MOYENNE) {
            rapport->FinParagraphe();
            rapport->EcrireTexte(Texte("RTF_069"), 0, kStylePetit);
            rapport->FinParagraphe();
            const std::vector<std::string>& fichiers = GetCartographiesMoyennees();
            for (size_t i = 0; i < fichiers.size(); ++i) {
                if (i) rapport->EcrireTexte(", ", 0, kStyleCorps);
                // Keeps the last part of the path: "cartes/matin.txt" is listed as "matin.txt".
                const std::string nom = std::filesystem::path(fichiers[i]).filename().string();
                rapport->EcrireTexte(TexteDeChemin(nom), 0, kStylePetit);
            }
            rapport->FinParagraphe();
        }

        // 10. Comments.
        if (!MemoCommentaires->toPlainText().isEmpty()) {
            rapport->FinParagraphe();
            rapport->EcrireTexte(Texte("RTF_056"), 0, kStylePetit);
            rapport->FinParagraphe();
            // Each line of the memo becomes a paragraph. The split keeps empty parts, so blank
            // lines between the user's paragraphs survive.
            for (const QString& ligne : MemoCommentaires->toPlainText().split('\n')) {
                rapport->EcrireTexte(DepuisQ(ligne), 0, kStylePetit);
                rapport->FinParagraphe();
            }
        }
    }
    // A picture that could not be written or embedded is said at the end; the texts stay.
    if (!imagesEnPlace) Message(Texte("MSG_ERR_ImageRapport"), {}, TypeMessage::Erreur);
}

// The caller sets what is visible before calling. The chart is passed at its present size in the
// window, with the height wanted on the page, and a false result only leads to the final message:
// the report goes on.
bool TResultatCartographieEclairage::InsererGraphe(CDocRtf& rapport, double hauteurCm) {
    Cartographie->replot();   // the series shown or hidden for this picture
    return InsererGrapheDansRapport(rapport, *Cartographie, Cartographie->size(), hauteurCm);
}
