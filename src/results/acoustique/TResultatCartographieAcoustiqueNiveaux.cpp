// Levels of the cut's cells, level classes, palette, and the drawing of cells and sources.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <qcustomplot.h>

#include "charts/CLegendePalette.h"
#include "charts/CSerieBulles.h"
#include "charts/CSerieGrilleCouleur.h"
#include "charts/CSeriePoints.h"
#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "core/Palette.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CEnergiesNiveaux.h"
#include "model/acoustique/CNiveauxSources.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/groupes/BoitesVolumes.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/acoustique/TResultatCartographieAcoustique.h"
#include "results/TDefinitionPalette.h"

namespace {

std::string Dixieme(double v) { return FormatFloat("0.0", v); }

bool LireTexte(const QLineEdit* e, double& v) { return TryStrToFloat(e->text().toStdString(), v); }

}  // namespace

void TResultatCartographieAcoustique::CalculerNiveaux() {
    std::vector<int> sources;
    std::vector<double> attenuations;
    LireSourcesSelectionnees(sources, attenuations);
    const double a = AttenuationGlobale();
    NiveauxAffiches.clear();
    NiveauxBruts.clear();
    CellulesGrises.clear();
    NiveauxSaisis.clear();
    if (!m_Projet) return;
    const NatureCartographie nature = m_Projet->GetNatureCartographie();
    const bool calculee = nature == CARTO_CALCULEE;
    const double b = BruitDeFondCourant();
    if (nature == CARTO_DIFFERENCE || nature == CARTO_DIFFERENCE_RELATIVE) {
        for (const CCelluleAcoustique* cellule : CellulesCoupe) {
            const double t = cellule->GetNiveauTotal(IndiceBande) - a;
            NiveauxAffiches.push_back(t);
            NiveauxBruts.push_back(t);
            CellulesGrises.push_back(false);
            NiveauxSaisis.push_back(cellule->GetNiveauSaisi(IndiceBande));
        }
        return;
    }
    // The shared table lies source by source, a block of the cells for each band: the sum walks
    // it a source at a time over the cells, which reads each block in its order where a walk cell
    // by cell would jump a whole block at every value. Each cell still adds its sources in the
    // list's order, so its sum is the same to the bit.
    const size_t n = CellulesCoupe.size();
    std::vector<double> sommes(n, 0.0);
    std::vector<char> sousLeFond(n, 1);
    auto ajouterSource = [&](size_t i, auto niveauDe, auto energie) {
        const double attenuation = attenuations[i];
        for (size_t c = 0; c < n; ++c) {
            const float niveau = niveauDe(c);
            const double l = niveau - attenuation;
            sommes[c] += energie(niveau, l);
            sousLeFond[c] = sousLeFond[c] && l <= b;
        }
    };

    // When every cell of the cut reads one shared table, the levels come from its blocks, each
    // cell's at its place there, without asking the cells a value at a time.
    const CNiveauxSources* partage = n ? CellulesCoupe.front()->GetNiveauxPartages() : nullptr;
    std::vector<std::uint32_t> places(partage ? n : 0);
    for (size_t c = 0; c < places.size() && partage; ++c) {
        const int place = CellulesCoupe[c]->GetIndicePartage();
        if (CellulesCoupe[c]->GetNiveauxPartages() != partage || place < 0 || place >= partage->NbCellules())
            partage = nullptr;
        else
            places[c] = static_cast<std::uint32_t>(place);
    }

    // The energies come from a table of the levels met (std::pow's values, to the bit), one for
    // each attenuation the sources have, up to a few; the sources of any other go through
    // std::pow itself.
    constexpr size_t kTablesMax = 8;
    std::vector<std::unique_ptr<CEnergiesNiveaux>> tables;
    auto tableDe = [&](double attenuation) -> CEnergiesNiveaux* {
        for (const auto& t : tables)
            if (std::bit_cast<std::uint64_t>(t->Attenuation()) == std::bit_cast<std::uint64_t>(attenuation)) return t.get();
        if (tables.size() == kTablesMax) return nullptr;
        return tables.emplace_back(std::make_unique<CEnergiesNiveaux>(attenuation)).get();
    };

    // The blocks are announced to the system before the sum: those not in memory are then read
    // from the disk a block at a time, where the walk's page faults would each read a window
    // around their page, most of it the other bands' blocks.
    if (partage)
        for (int s : sources) partage->AnnoncerBloc(s * CCelluleAcoustique::GetNbColonnesNiveaux() + IndiceBande);

    for (size_t i = 0; i < sources.size(); ++i) {
        auto ajouterAvec = [&](auto niveauDe) {
            if (CEnergiesNiveaux* table = tableDe(attenuations[i]))
                ajouterSource(i, niveauDe, [table](float niveau, double) { return table->Energie(niveau); });
            else
                ajouterSource(i, niveauDe, [](float, double l) { return std::pow(10.0, l / 10.0); });
        };
        // The element GetNiveau(source, band) reads.
        const int element = sources[i] * CCelluleAcoustique::GetNbColonnesNiveaux() + IndiceBande;
        if (const float* bloc = partage ? partage->Bloc(element) : nullptr)
            ajouterAvec([bloc, &places](size_t c) { return bloc[places[c]]; });
        else
            ajouterAvec([this, &sources, i](size_t c) { return CellulesCoupe[c]->GetNiveau(sources[i], IndiceBande); });
    }
    NiveauxAffiches.reserve(n);
    NiveauxBruts.reserve(n);
    CellulesGrises.reserve(n);
    NiveauxSaisis.reserve(n);
    for (size_t c = 0; c < n; ++c) {
        const double somme = sommes[c];
        const bool grise = calculee && !sources.empty() && sousLeFond[c];
        double e = somme != 0 ? 10.0 * std::log10(somme) : 0.0;
        if (grise) {
            NiveauxAffiches.push_back(b - a);
            NiveauxBruts.push_back(e - a);
        } else {
            if (calculee && e < b) e = b;
            NiveauxAffiches.push_back(e - a);
            NiveauxBruts.push_back(e - a);
        }
        CellulesGrises.push_back(grise);
        NiveauxSaisis.push_back(CellulesCoupe[c]->GetNiveauSaisi(IndiceBande));
    }
}

void TResultatCartographieAcoustique::ChercherMinMax() {
    // A cut without cells has no level: the range stays at 0.
    NiveauMin = NiveauMax = 0;
    if (NiveauxAffiches.empty()) return;
    NiveauMin = NiveauMax = NiveauxAffiches.front();
    for (double v : NiveauxAffiches) {
        NiveauMin = std::min(NiveauMin, v);
        NiveauMax = std::max(NiveauMax, v);
    }
}

void TResultatCartographieAcoustique::InitialiserNiveaux() {
    ChercherMinMax();
    if (!CheckBoxAuto->isChecked()) return;
    // The bounds just outside the levels; a map of one value keeps it as both. The cells hold
    // their levels as floats: levels closer than that resolution are one value.
    if (NiveauMax - NiveauMin > 1e-6 * std::max(1.0, std::abs(NiveauMax))) {
        m_BorneMax = NiveauMax + 0.001;
        m_BorneMin = NiveauMin != 0 ? NiveauMin - 0.001 : NiveauMin;
    } else {
        m_BorneMax = m_BorneMin = NiveauMax;
    }
    if (m_BorneMax == 0 && m_BorneMin == 0) {
        EditMax->setText("0");
        EditMin->setText("0");
        return;
    }
    // Written with the decimals that set the classes' limits apart, as the legend writes them:
    // a relative difference spans a few hundredths, which tenths would make one class.
    const int classes = std::max(1, NombreClasses());
    std::vector<double> limites;
    for (int i = 0; i <= classes; ++i) limites.push_back(m_BorneMax - i * (m_BorneMax - m_BorneMin) / classes);
    const std::vector<std::string> textes = TextesDistincts("0.0", limites);
    EditMax->setText(VersQ(textes.front()));
    EditMin->setText(VersQ(textes.back()));
}

int TResultatCartographieAcoustique::NombreClasses() const {
    int classes = 25;
    if (!TryStrToInt(EditNbNiv->text().trimmed().toStdString(), classes)) classes = 25;
    return classes;
}

void TResultatCartographieAcoustique::EditMaxChange() { ButtonAppliquerNiv->setEnabled(true); }
void TResultatCartographieAcoustique::EditMinChange() { ButtonAppliquerNiv->setEnabled(true); }
void TResultatCartographieAcoustique::EditNbNivChange() { ButtonAppliquerNiv->setEnabled(true); }
void TResultatCartographieAcoustique::EditAttenuationChange() { ButtonAppliquerNiv->setEnabled(true); }

// A level bound left blank becomes "0"; one that is not a number is refused and shows the level kept.
static void VerifierBorne(QLineEdit* edit, const char* message, double niveau) {
    double v = 0;
    if (edit->text().trimmed().isEmpty()) {
        edit->setText("0");
    } else if (!LireTexte(edit, v)) {
        TFormHalvane::Message(Texte(message));
        edit->setText(VersQ(FloatToStr(niveau)));
    }
}

void TResultatCartographieAcoustique::EditMaxExit() { VerifierBorne(EditMax, "MSG_ERR_447", NiveauMax); }
void TResultatCartographieAcoustique::EditMinExit() { VerifierBorne(EditMin, "MSG_ERR_448", NiveauMin); }

void TResultatCartographieAcoustique::EditNbNivExit() {
    double v = 0;
    if (EditNbNiv->text().trimmed().isEmpty()) {
        EditNbNiv->setText("5");
    } else if (!LireTexte(EditNbNiv, v)) {
        Message(Texte("MSG_ERR_449"));
        EditNbNiv->setText("10");
    } else if (v < 2) {
        Message(Texte("MSG_ERR_450"));
        EditNbNiv->setText("2");
    } else if (v > 25) {
        Message(Texte("MSG_ERR_451", 25));
        EditNbNiv->setText("25");
    }
}

void TResultatCartographieAcoustique::EditAttenuationExit() {
    double v = 0;
    if (EditAttenuation->text().trimmed().isEmpty()) EditAttenuation->setText("0");
    else if (!LireTexte(EditAttenuation, v)) Message(Texte("MSG_ERR_453"));
}

void TResultatCartographieAcoustique::ButtonAppliquerNivClick() {
    // A bound or an attenuation that is not a number stops here with nothing changed.
    double maximum = 0, minimum = 0;
    if (!LireReelSaisi(EditMax, maximum, "MSG_ERR_447")) return;
    if (!LireReelSaisi(EditMin, minimum, "MSG_ERR_448")) return;
    const std::string attenuation = EditAttenuation->text().trimmed().toStdString();
    double a = 0;
    if (!attenuation.empty() && !TryStrToFloat(attenuation, a)) {
        Message(Texte("MSG_ERR_453"));
        return;
    }
    if (minimum > maximum) {
        Message(Texte("MSG_ERR_452"));
        return;
    }
    NiveauMax = maximum;
    NiveauMin = minimum;
    CalculerNiveaux();
    if (CheckBoxAuto->isChecked()) InitialiserNiveaux();
    m_SousTitre[2] = a != 0 ? Texte("LIB_AttenuationDB", EditAttenuation->text().toStdString()) : std::string();
    RedessinerCartographie();
    ButtonAppliquerNiv->setEnabled(false);
}

void TResultatCartographieAcoustique::CheckBoxAutoClick() {
    const bool automatique = CheckBoxAuto->isChecked();
    EditMax->setEnabled(!automatique);
    EditMin->setEnabled(!automatique);
    if (!automatique) {
        ButtonAppliquerNivClick();
        return;
    }
    const std::string attenuation = EditAttenuation->text().trimmed().toStdString();
    double a = 0;
    if (!attenuation.empty() && !TryStrToFloat(attenuation, a)) {
        Message(Texte("MSG_ERR_453"));
        return;
    }
    CalculerNiveaux();
    InitialiserNiveaux();
    m_SousTitre[2] = a != 0 ? Texte("LIB_AttenuationDB", EditAttenuation->text().toStdString()) : std::string();
    RedessinerCartographie();
    ButtonAppliquerNiv->setEnabled(false);
}

void TResultatCartographieAcoustique::ButtonPersonnaliserPaletteClick() {
    if (PersonnaliserPalette(this, _EchelleSerie)) ButtonAppliquerNivClick();
    ButtonAppliquerNiv->setEnabled(false);
}

void TResultatCartographieAcoustique::DessinerCellules() {
    const double rayon = CCelluleAcoustique::GetDiametreCourant() / 2;
    _CellulesSerie->Vider();
    _SourcesSerie->Vider();
    _CellulesNoiresSerie->Vider();
    _CellulesGrisesSerie->Vider();
    ViderSaisies();
    m_BullesCellules.clear();
    m_BullesNoires.clear();
    m_BullesGrises.clear();
    LireSourcesSelectionnees(m_SourcesBulles, m_AttenuationsBulles);
    m_AttenuationBulles = AttenuationGlobale();
    m_BandeBulles = IndiceBande;
    const double a = m_AttenuationBulles;

    m_SeuilActif = false;
    for (bool grise : CellulesGrises) m_SeuilActif = m_SeuilActif || grise;
    if (m_SeuilActif)
        m_TexteSeuil = Texte("LIB_ChartToolMessageSeuil1") + "\n" + Texte("LIB_ChartToolMessageSeuil2") + "\n" +
                       Texte("LIB_ChartToolMessageSeuil3") + "\n" +
                       Texte("LIB_ChartToolMessageSeuil4", Dixieme(BruitDeFondCourant() - a));

    // Each cell's series first (in a volume: black; grey; coloured), so that each series and its
    // bubbles' list is made at its size at once.
    enum : unsigned char { kColoree, kNoire, kGrise };
    const std::optional<CBoitesVolumes> volumes =
        ProjetCourant ? std::optional<CBoitesVolumes>(std::in_place, *ProjetCourant) : std::nullopt;
    const size_t n = std::min(CellulesCoupe.size(), NiveauxAffiches.size());
    std::vector<unsigned char> series(n, kColoree);
    size_t nombres[3] = {0, 0, 0};
    for (size_t i = 0; i < n; ++i) {
        if (volumes && CellulesCoupe[i]->EstDansUnVolume(*volumes)) series[i] = kNoire;
        else if (CellulesGrises[i]) series[i] = kGrise;
        ++nombres[series[i]];
    }
    _CellulesSerie->Reserver(nombres[kColoree]);
    m_BullesCellules.reserve(nombres[kColoree]);
    _CellulesNoiresSerie->Reserver(nombres[kNoire]);
    m_BullesNoires.reserve(nombres[kNoire]);
    _CellulesGrisesSerie->Reserver(nombres[kGrise]);
    m_BullesGrises.reserve(nombres[kGrise]);
    for (size_t i = 0; i < n; ++i) {
        const CCelluleAcoustique* cellule = CellulesCoupe[i];
        const double v = NiveauxAffiches[i];
        const SBulleCellule bulle{cellule, v, NiveauxSaisis[i]};
        if (series[i] == kNoire) {
            AjouterBulleCellule(cellule, _CellulesNoiresSerie, rayon, kSerieCouleurDefaut);
            m_BullesNoires.push_back(bulle);
        } else if (series[i] == kGrise) {
            AjouterBulleCellule(cellule, _CellulesGrisesSerie, rayon, kSerieCouleurDefaut);
            m_BullesGrises.push_back(bulle);
        } else {
            AjouterBulleCellule(cellule, _CellulesSerie, rayon, CouleurValeur(v));
            m_BullesCellules.push_back(bulle);
        }
        if (NiveauxSaisis[i] != kSansNiveau) AjouterNiveauSaisi(cellule, NiveauxSaisis[i]);
    }
    for (int s : m_SourcesBulles) AjouterBulleSource(s, 0.01 * EchelleVue);
}

std::vector<TResultatCartographieAcoustique::SBulleCellule>* TResultatCartographieAcoustique::BullesDeSerie(
    const CSerieBulles* serie) {
    if (serie == _CellulesSerie) return &m_BullesCellules;
    if (serie == _CellulesNoiresSerie) return &m_BullesNoires;
    if (serie == _CellulesGrisesSerie) return &m_BullesGrises;
    return nullptr;
}

const std::vector<TResultatCartographieAcoustique::SBulleCellule>* TResultatCartographieAcoustique::BullesDeSerie(
    const CSerieBulles* serie) const {
    return const_cast<TResultatCartographieAcoustique*>(this)->BullesDeSerie(serie);
}

std::string TResultatCartographieAcoustique::LibelleBulle(const CSerieBulles* serie, int indice) const {
    const std::vector<SBulleCellule>* bulles = BullesDeSerie(serie);
    if (!bulles || indice < 0 || static_cast<size_t>(indice) >= bulles->size()) return {};
    const SBulleCellule& bulle = (*bulles)[static_cast<size_t>(indice)];
    const std::vector<int>& sources = m_SourcesBulles;
    const size_t n = sources.size();
    const size_t parLigne = n / 20 + 1;
    std::string libelle;
    if (n < 2) {
        libelle = Texte("LIB_NiveauCellule", Dixieme(bulle.Niveau));
    } else {
        libelle = Texte("LIB_NiveauGlobal", Dixieme(bulle.Niveau)) + "\n";
        for (size_t j = 0; j < n; ++j) {
            libelle += Texte("LIB_ContribSource", FormatFloat("000", sources[j] + 1)) + ": " +
                       Dixieme(bulle.Cellule->GetNiveau(sources[j], m_BandeBulles) - m_AttenuationBulles -
                               m_AttenuationsBulles[j]);
            const bool finLigne = (j + 1) % parLigne == 0 && j + 1 < n;
            libelle += finLigne ? "\n" : "    ";
        }
    }
    if (bulle.Saisi != kSansNiveau) libelle += std::string("\n") + Texte("LIB_NiveauSaisi", Dixieme(bulle.Saisi));
    return libelle;
}

void TResultatCartographieAcoustique::AjouterBulleCellule(const CCelluleAcoustique* cellule, CSerieBulles* serie,
                                                          double rayon, int couleur) {
    double h = 0, v = 0;
    Projeter(cellule->GetX(), cellule->GetY(), cellule->GetZ(), h, v);
    serie->AjouterBulle(h, v, rayon, {}, couleur);
}

void TResultatCartographieAcoustique::AjouterBulleSource(int source, double rayon) {
    const CSourceAcoustique* s = m_Projet ? m_Projet->GetSourceAcoustique(source) : nullptr;
    if (!s) return;
    const CPoint3D p = s->GetPosition();
    double h = 0, v = 0;
    Projeter(p.x, p.y, p.z, h, v);
    _SourcesSerie->AjouterBulle(h, v, rayon);
}

void TResultatCartographieAcoustique::AjouterNiveauSaisi(const CCelluleAcoustique* cellule, double niveau) {
    double h = 0, v = 0;
    Projeter(cellule->GetX(), cellule->GetY(), cellule->GetZ(), h, v);
    _SaisieSerie->AjouterXY(h, v, Dixieme(niveau));
}

void TResultatCartographieAcoustique::ViderSaisies() { _SaisieSerie->Vider(); }

void TResultatCartographieAcoustique::ViderLabelsNiveaux() { _NiveauxSerie->Vider(); }

void TResultatCartographieAcoustique::_CellulesSerieDblClick(int indice, QPoint position) {
    if (indice < 0 || indice >= _CellulesSerie->NombreBulles()) return;
    // The first run of digits, separators and minus signs of the label is the level.
    const std::string libelle = LibelleBulle(_CellulesSerie, indice);
    auto fait = [](char c) { return (c >= '0' && c <= '9') || c == SeparateurDecimal() || c == '-'; };
    size_t debut = 0;
    while (debut < libelle.size() && !fait(libelle[debut])) ++debut;
    size_t fin = debut;
    while (fin < libelle.size() && fait(libelle[fin])) ++fin;
    const double h = _CellulesSerie->keyAxis()->pixelToCoord(position.x());
    const double v = _CellulesSerie->valueAxis()->pixelToCoord(position.y());
    _NiveauxSerie->AjouterXY(h, v, libelle.substr(debut, fin - debut));
    Cartographie->replot();
}

void TResultatCartographieAcoustique::_NiveauxSerieClick(int indice, bool ctrl) {
    if (!ctrl || indice < 0 || indice >= _NiveauxSerie->NombrePoints()) return;
    std::vector<CPointMarque> points = _NiveauxSerie->Points();
    points.erase(points.begin() + indice);
    _NiveauxSerie->Vider();
    for (const CPointMarque& p : points) _NiveauxSerie->AjouterXY(p.X, p.Y, p.Libelle, p.Couleur);
    Cartographie->replot();
}
