// The report, print and clipboard commands of the main window, the project summary window that
// starts a report, and the project picture that the result windows add to it.
#include <QAction>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QRegularExpression>
#include <QToolButton>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "cad/CadView.h"
#include "charts/Canvas3D.h"
#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"
#include "platform/AppelsFichiers.h"
#include "platform/Processus.h"
#include "platform/TexteQt.h"
#include "support/LectureRapport.h"
#include "support/NomsDeChemins.h"
#include "ui/principal/TDrawProjet.h"
#include "ui/principal/TGraphique.h"
#include "ui/principal/TPresentationResumee.h"
#include "FenetreAvecProjets.h"

namespace fs = std::filesystem;

namespace {

std::string Lire(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::ostringstream contenu;
    contenu << f.rdbuf();
    return contenu.str();
}

void Ecrire(const std::string& chemin, const std::string& contenu) {
    std::ofstream(chemin, std::ios::binary) << contenu;
}

// The text of an RTF document as a reader shows it (code page 1252, other characters carried by
// the escape of TexteDeChemin): paragraph ends and line
// breaks become "\n", tabs "\t", page breaks "\f"; pictures, fields, the font and colour tables,
// the header and the footer are left out.
std::string TexteRtf(const std::string& rtf) {
    static const char* const kGroupesIgnores[] = {"{\\pict", "{\\fonttbl", "{\\colortbl", "{\\header",
                                                  "{\\footer", "{\\field", "{\\*"};
    std::string texte;
    size_t i = 0;
    char32_t haute = 0;   // the first half of a character outside the basic plane
    const auto sauterGroupe = [&rtf, &i] {
        int profondeur = 0;
        for (; i < rtf.size(); ++i) {
            if (rtf[i] == '\\') ++i;
            else if (rtf[i] == '{') ++profondeur;
            else if (rtf[i] == '}' && --profondeur == 0) { ++i; return; }
        }
    };
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '{') {
            bool ignore = false;
            for (const char* g : kGroupesIgnores) ignore = ignore || rtf.compare(i, std::strlen(g), g) == 0;
            if (ignore) sauterGroupe();
            else ++i;
        } else if (c == '}' || c == '\n' || c == '\r') {
            ++i;
        } else if (c == '\\' && i + 1 < rtf.size()) {
            const char d = rtf[i + 1];
            if (d == '\\' || d == '{' || d == '}') {
                texte += d;
                i += 2;
            } else if (d == '\'' && i + 3 < rtf.size()) {
                texte += static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
                i += 4;
            } else {
                size_t j = i + 1;
                while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
                const std::string mot = rtf.substr(i + 1, j - i - 1);
                while (j < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[j])) || rtf[j] == '-')) ++j;
                if (j < rtf.size() && rtf[j] == ' ') ++j;
                if (mot == "u") {
                    // A character the code page lacks: carried as the program carries a path's,
                    // its "?" for readers without Unicode skipped.
                    char32_t unite = static_cast<char16_t>(std::stoi(rtf.substr(i + 2, j - i - 2)));
                    if (unite >= 0xDC00 && unite <= 0xDFFF && haute != 0)
                        unite = 0x10000 + ((haute - 0xD800) << 10) + (unite - 0xDC00);
                    haute = unite >= 0xD800 && unite <= 0xDBFF ? unite : 0;
                    if (haute == 0) {
                        char echappement[16];
                        std::snprintf(echappement, sizeof echappement, "%c%X;", kEchappementChemin,
                                      static_cast<unsigned>(unite));
                        texte += echappement;
                    }
                    if (j < rtf.size() && rtf[j] == '?') ++j;
                }
                if (mot == "par" || mot == "line") texte += '\n';
                else if (mot == "tab") texte += '\t';
                else if (mot == "page") texte += '\f';
                i = j;
            }
        } else {
            texte += c;
            ++i;
        }
    }
    return texte;
}

std::vector<std::string> LignesDuTexte(const std::string& texte) {
    std::vector<std::string> lignes;
    std::istringstream flux(texte);
    for (std::string ligne; std::getline(flux, ligne);) lignes.push_back(ligne);
    return lignes;
}

// One picture of an RTF document: its size, its size on paper and the picture itself.
struct SImageRtf {
    int Largeur = 0, Hauteur = 0;
    double HauteurCm = 0;   // the goal height scaled, as the page shows it
    QImage Image;
};

std::vector<SImageRtf> ImagesRtf(const std::string& rtf) {
    static const QRegularExpression kImage(QStringLiteral(
        "\\\\pict\\\\pngblip\\\\picw(\\d+)\\\\pich(\\d+)\\\\picwgoal\\d+\\\\pichgoal(\\d+)\\\\picscalex\\d+\\\\"
        "picscaley(\\d+)\\n([0-9a-f\\n]*)\\}"));
    std::vector<SImageRtf> images;
    for (auto it = kImage.globalMatch(QString::fromLatin1(rtf)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        SImageRtf image;
        image.Largeur = m.captured(1).toInt();
        image.Hauteur = m.captured(2).toInt();
        image.HauteurCm = m.captured(3).toDouble() * m.captured(4).toDouble() / 100 / 1440 * 2.54;
        image.Image = QImage::fromData(QByteArray::fromHex(m.captured(5).remove(QLatin1Char('\n')).toLatin1()), "PNG");
        images.push_back(image);
    }
    return images;
}

bool AutreQueBlanc(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
}

std::string DateLocale(std::time_t date) {
    std::tm local{};
    localtime_r(&date, &local);
    char texte[64];
    return std::string(texte, std::strftime(texte, sizeof texte, "%d/%m/%y %H:%M:%S", &local));
}

class RapportTest : public FenetreAvecProjetsTest {
protected:
    // The workshop sample under that name in the projects folder, with the acoustic model's and
    // the Propagation calculation's time stamps given.
    std::string CopieAtelierDatee(const std::string& nom = "atelier.hvn", unsigned dateModele = 0, unsigned dateType = 0) {
        std::string contenu = Lire(std::string(HALVANE_SOURCES) + "/samples/atelier.hvn");
        const size_t finEntete = contenu.find('\n');
        std::vector<std::string> champs;
        std::istringstream entete(contenu.substr(0, finEntete));
        for (std::string champ; std::getline(entete, champ, '\t');) champs.push_back(champ);
        champs.at(18) = std::to_string(dateModele);
        champs.at(24) = std::to_string(dateType);
        std::string nouvelle;
        for (const std::string& champ : champs) nouvelle += champ + '\t';
        const std::string chemin = m_Dossier + "/" + nom;
        Ecrire(chemin, nouvelle + contenu.substr(finEntete));
        return chemin;
    }
    void OuvrirAtelier(const std::string& nom = "atelier.hvn", unsigned dateModele = 0, unsigned dateType = 0) {
        Ouvrir(CopieAtelierDatee(nom, dateModele, dateType));
        ASSERT_NE(Fenetre().Projet(), nullptr);
        ASSERT_NE(Fenetre().Projet()->GetBatiment(), nullptr);
        Montres();
    }

    // The summary window as the user leaves it: shown, `avant` run on it, then the button clicked.
    // `resultat` receives what the window held when the button had been clicked.
    struct SResume {
        std::string DateMaj;
        bool ResteOuverte = false;
    };
    void ScripterResume(const char* bouton, SResume* resultat = nullptr,
                        std::function<void(TPresentationResumee&)> avant = {}) {
        Script().AjouterModal([this, bouton, resultat, avant](QDialog& d) {
            auto* resume = dynamic_cast<TPresentationResumee*>(&d);
            EXPECT_NE(resume, nullptr) << "the summary window was expected";
            if (!resume) return int(QDialog::Rejected);
            d.show();
            if (avant) avant(*resume);
            m_Harnais.Piloter(d);
            m_Harnais.Cliquer(bouton);
            if (resultat) *resultat = {DepuisQ(resume->DateMaj->text()), d.isVisible()};
            if (d.isVisible()) m_Harnais.Cliquer("ButtonAnnuler");
            return d.result();
        });
    }
    // The new-report command onto `chemin`, answering the questions with `reponses` in order.
    void NouveauRapport(const std::string& chemin, std::initializer_list<int> reponses = {}) {
        Script().AjouterFichier(chemin);
        for (int r : reponses) Script().AjouterReponse(r);
        Fenetre().MenuFichierNouveauRapportClick(Fenetre().MenuFichierNouveauRapport);
    }
    bool RapportOuvert() { return Fenetre().Rapport()->EstOuvert(); }
    // A closed report holding one text.
    void EcrireRapport(const std::string& chemin, const std::string& texte) {
        CDocRtf rapport;
        ASSERT_EQ(rapport.Ouvrir(chemin, false), 1);
        rapport.EcrireTexte(texte, 0, {});
        ASSERT_EQ(rapport.Fermer(), 1);
    }
    // The report closed by its command, read back.
    // The report closed and read back; no page break in it follows an open paragraph.
    std::string FermerEtLire() {
        const std::string chemin = Fenetre().Rapport()->Chemin();
        Fenetre().MenuFichierFermerRapportClick(Fenetre().MenuFichierFermerRapport);
        const std::string rtf = Lire(chemin);
        EXPECT_EQ(PagesSurParagrapheOuvert(rtf), std::vector<std::string>{});
        return rtf;
    }
};

TEST_F(RapportTest, NouveauRapportSurUnFichierExistant) {
    OuvrirAtelier();
    const std::string chemin = m_Dossier + "/rapport.doc";
    struct Cas {
        const char* nom;
        bool estUnRapport;
        int reponse;             // to "this report exists"
        const char* resume;      // the summary's button, null when it does not open
        bool ouvert;             // a report is open afterwards
        std::vector<std::string> messages;
    };
    const Cas cas[] = {
        {"Non: recommence avec le resume", true, IDNO, "ButtonOK", true, {}},
        {"Oui: continue le rapport", true, IDYES, nullptr, true, {}},
        {"Annuler", true, IDCANCEL, nullptr, false, {}},
        {"Oui sur un fichier qui n'est pas un rapport", false, IDYES, nullptr, false, {Texte("MSG_ERR_513")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.estUnRapport) EcrireRapport(chemin, "ANCIEN");
        else Ecrire(chemin, "bonjour\n");
        const std::string avant = Lire(chemin);
        if (c.resume) ScripterResume(c.resume);
        NouveauRapport(chemin, {c.reponse});

        // The question names the choice; the save dialog left it to the command.
        ASSERT_GT(Messages().size(), m_Harnais.DepartMontres());
        EXPECT_EQ(Messages()[m_Harnais.DepartMontres()].Texte, Texte("MSG_QUES_043"));
        EXPECT_EQ(Messages()[m_Harnais.DepartMontres()].Boutons, MB_YESNOCANCEL);
        EXPECT_FALSE(Script().DemandesFichier().back().Options.DemanderEcrasement);
        Montres();
        EXPECT_EQ(RapportOuvert(), c.ouvert);
        EXPECT_EQ(Fenetre().MenuFichierFermerRapport->isEnabled(), c.ouvert);
        if (!c.ouvert) {
            EXPECT_EQ(Lire(chemin), avant);
            continue;
        }
        Fenetre().Rapport()->EcrireTexte("SUITE", 0, {});
        const std::string apres = FermerEtLire();
        const std::string texte = TexteRtf(apres);
        EXPECT_NE(texte.find("SUITE"), std::string::npos);
        EXPECT_EQ(apres.back(), '}');
        if (c.reponse == IDYES) {
            // The old report up to its final brace, then what was added.
            EXPECT_EQ(apres.compare(0, avant.rfind('}'), avant, 0, avant.rfind('}')), 0);
            EXPECT_LT(texte.find("ANCIEN"), texte.find("SUITE"));
        } else {
            EXPECT_EQ(texte.find("ANCIEN"), std::string::npos);
            EXPECT_NE(texte.find(Texte("RTF_005")), std::string::npos);
        }
        EXPECT_TRUE(Montres().empty());
    }
}

TEST_F(RapportTest, NouveauRapportRefuseOuAbandonne) {
    OuvrirAtelier();
    // A report open: Cancel at the question keeps it open.
    const std::string ouvert = m_Dossier + "/ouvert.doc";
    ASSERT_EQ(Fenetre().Rapport()->Ouvrir(ouvert, false), 1);
    Script().AjouterReponse(IDCANCEL);
    Fenetre().MenuFichierNouveauRapportClick(Fenetre().MenuFichierNouveauRapport);
    EXPECT_EQ(Messages().back().Texte, Texte("MSG_QUES_044"));
    EXPECT_EQ(Messages().back().Titre, Texte("MSG_CONFIRMATION"));
    EXPECT_TRUE(RapportOuvert());
    EXPECT_EQ(Fenetre().Rapport()->Chemin(), ouvert);
    Montres();

    // OK closes it; the summary cancelled then leaves no report open, and no new file.
    const std::string nouveau = m_Dossier + "/nouveau.doc";
    ScripterResume("ButtonAnnuler");
    NouveauRapport(nouveau, {IDOK});
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_044")});
    EXPECT_FALSE(RapportOuvert());
    EXPECT_TRUE(fs::exists(ouvert));
    EXPECT_FALSE(fs::exists(nouveau));

    // A report that cannot be created is told and the summary stays open for another try.
    SResume resume;
    ScripterResume("ButtonOK", &resume);
    NouveauRapport(m_Dossier + "/absent/rapport.doc");
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_446")});
    EXPECT_TRUE(resume.ResteOuverte);
    EXPECT_FALSE(RapportOuvert());
}

TEST_F(RapportTest, FermerLeRapportEffaceLesMarquesDuDessin) {
    OuvrirAtelier();
    ASSERT_EQ(Fenetre().Rapport()->Ouvrir(m_Dossier + "/r.doc", false), 1);
    Fenetre().MettreAJourMenus();
    ASSERT_TRUE(Fenetre().MenuFichierFermerRapport->isEnabled());
    Fenetre().Projet()->SetDessinDansRapportAcoustique(true);
    Fenetre().Projet()->SetDessinDansRapportEclairage(true);
    Fenetre().MenuFichierFermerRapport->trigger();
    EXPECT_FALSE(RapportOuvert());
    EXPECT_FALSE(Fenetre().MenuFichierFermerRapport->isEnabled());
    EXPECT_FALSE(Fenetre().Projet()->GetDessinDansRapportAcoustique());
    EXPECT_FALSE(Fenetre().Projet()->GetDessinDansRapportEclairage());
    EXPECT_TRUE(fs::exists(m_Dossier + "/r.doc"));
}

TEST_F(RapportTest, LaDateDuResumeEstLaDerniereModification) {
    struct Cas {
        const char* nom;
        unsigned modele, type;
        std::string date;
    };
    const Cas cas[] = {
        {"jamais modifie", 0, 0, ""},
        {"le type apres le modele", 1000000000, 1200000000, DateLocale(1200000000)},
        {"le modele apres le type", 1300000000, 1200000000, DateLocale(1300000000)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        OuvrirAtelier("atelier.hvn", c.modele, c.type);
        SResume resume;
        ScripterResume("ButtonOK", &resume);
        NouveauRapport(m_Dossier + "/atelier.doc");
        EXPECT_EQ(resume.DateMaj, c.date);
        ASSERT_TRUE(RapportOuvert());
        const std::vector<std::string> lignes = LignesDuTexte(TexteRtf(FermerEtLire()));
        EXPECT_NE(std::find(lignes.begin(), lignes.end(), Texte("RTF_010") + " : " + c.date), lignes.end());
        EXPECT_TRUE(Montres().empty());
        fs::remove(m_Dossier + "/atelier.doc");
    }
}

TEST_F(RapportTest, PageDeResumeDuProjet) {
    // A path with a backslash (a Linux file name may hold one) is written as it is; files named
    // like the project with a picture's extension are none of the report's business.
    OuvrirAtelier("at\\elier.hvn");
    const std::string base = m_Dossier + "/at\\elier";
    for (const char* extension : {".emf", ".png"}) Ecrire(base + extension, "a user's file\n");
    const std::string rapport = m_Dossier + "/rapport.doc";

    ScripterResume("ButtonOK", nullptr, [](TPresentationResumee& resume) {
        EXPECT_TRUE(CHarnaisFenetre::TextesManquants(resume).empty());
        resume.DrawProjet->setMinimumSize(600, 400);
        resume.DrawProjet->resize(600, 400);
    });
    NouveauRapport(rapport);
    EXPECT_EQ(Script().DemandesFichier().back().Options.Dossier, m_Dossier);
    EXPECT_EQ(Script().DemandesFichier().back().Options.Nom, "at\\elier");
    EXPECT_EQ(Script().DemandesFichier().back().Options.Extension, "doc");
    ASSERT_TRUE(RapportOuvert());
    EXPECT_TRUE(Montres().empty());
    const std::string rtf = FermerEtLire();

    const std::vector<std::string> lignes = LignesDuTexte(TexteRtf(rtf));
    const CProjet& projet = *Fenetre().Projet();
    for (const std::string& attendue :
         {Texte("RTF_001", DepuisQ(QGuiApplication::applicationDisplayName()), "8.1.1"),
          Texte("RTF_005") + "\t\t: " + m_Dossier + "/at\\elier.hvn", Texte("RTF_006") + "\t\t: " + projet.GetTitre(),
          Texte("RTF_007") + "\t: " + projet.GetSousTitre(), Texte("RTF_011")}) {
        EXPECT_TRUE(std::any_of(lignes.begin(), lignes.end(),
                                [&attendue](const std::string& l) { return l.ends_with(attendue); }))
            << attendue;
    }

    // The footer's logo, the page's logo, then the project at the report's width.
    const std::vector<SImageRtf> images = ImagesRtf(rtf);
    ASSERT_EQ(images.size(), 3u);
    const SImageRtf& dessin = images.back();
    EXPECT_EQ(dessin.Largeur, 2000);
    EXPECT_EQ(dessin.Hauteur, 1333);
    EXPECT_NEAR(dessin.HauteurCm, 12, 0.03 * 12);
    ASSERT_EQ(dessin.Image.size(), QSize(2000, 1333));
    EXPECT_TRUE(AutreQueBlanc(dessin.Image)) << "the building is drawn";

    // Nothing written beside the project but the report (and the folder's lock file, made when
    // the project was opened); the user's files as they were.
    std::vector<std::string> fichiers;
    for (const auto& f : fs::directory_iterator(m_Dossier)) fichiers.push_back(f.path().filename().string());
    std::sort(fichiers.begin(), fichiers.end());
    EXPECT_EQ(fichiers, (std::vector<std::string>{kNomVerrouDossier, "at\\elier.emf", "at\\elier.hvn", "at\\elier.png",
                                                  "rapport.doc"}));
    for (const char* extension : {".emf", ".png"}) EXPECT_EQ(Lire(base + extension), "a user's file\n");
}

// A report saved beside a project whose folder and name hold accents, a space, an apostrophe,
// characters outside code page 1252 or many characters: the dialog opens in the project's folder
// with its name, the report is written under the name chosen, and names the project as written.
TEST_F(RapportTest, RapportDansUnDossierNommeParLUtilisateur) {
    for (const SNomDeChemin& c : NomsDeChemins()) {
        SCOPED_TRACE(c.Cas);
        const std::string dossier = m_Dossier + "/" + c.Dossier;
        ASSERT_TRUE(fs::create_directory(dossier));
        OuvrirAtelier(c.Dossier + "/" + c.Fichier);
        const std::string projet = dossier + "/" + c.Fichier;
        const std::string base = projet.substr(0, projet.size() - 4);
        const std::string rapport = base + ".doc";

        ScripterResume("ButtonOK");
        NouveauRapport(rapport);
        EXPECT_EQ(Script().DemandesFichier().back().Options.Dossier, dossier);
        EXPECT_EQ(Script().DemandesFichier().back().Options.Nom, c.Fichier.substr(0, c.Fichier.size() - 4));
        ASSERT_TRUE(RapportOuvert());
        EXPECT_TRUE(Montres().empty());
        const std::string rtf = FermerEtLire();
        ASSERT_FALSE(rtf.empty()) << "the report is where the user saved it";

        const std::string attendue = Cp1252VersUtf8(Texte("RTF_005")) + "\t\t: " + projet;
        const std::vector<std::string> lignes = LignesDuTexte(Cp1252VersUtf8(TexteRtf(rtf)));
        EXPECT_TRUE(std::any_of(lignes.begin(), lignes.end(),
                                [&attendue](const std::string& l) { return l.ends_with(attendue); }))
            << attendue;
    }
}

TEST_F(RapportTest, DessinDuProjetDansLeRapport) {
    OuvrirAtelier();
    CProjet& projet = *Fenetre().Projet();
    CPlanDuLocal* sol = projet.GetBatiment()->GetPlanDuLocal(0);
    ASSERT_NE(sol, nullptr);
    struct Cas {
        const char* nom;
        int compact;
        bool selection;   // a lighting-map selection of the floor
        double hauteurCm;
        bool marque;      // the picture is marked as in the report
    };
    const Cas cas[] = {
        {"normal", 0, false, 12, true},
        {"compact", 1, false, 11, false},
        {"compact, le sol choisi", 1, true, 11, false},
    };
    size_t primitivesSansSelection = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_EQ(Fenetre().Rapport()->Ouvrir(m_Dossier + "/dessin.doc", false), 1);
        size_t primitives = 0;
        int hauteur = 0;   // the picture's: the window's proportions at 2000 pixels wide
        {
            TDrawProjet dessin(Fenetre(), &Fenetre(), c.compact);
            if (c.selection) dessin.EntitesCartes = {sol};
            dessin.resize(800, 400);
            if (c.compact) dessin.FormShow();
            else dessin.show();
            hauteur = dessin.frameGeometry().height() * 2000 / dessin.frameGeometry().width();
            EXPECT_EQ(dessin.windowTitle(), VersQ(Texte("LIB_ProjetAcoustique")));
            dessin.close();
            primitives = dessin.Draw3D->Primitives().size();
        }
        EXPECT_EQ(projet.GetDessinDansRapportAcoustique(), c.marque);
        EXPECT_FALSE(projet.GetDessinDansRapportEclairage());
        const std::string rtf = FermerEtLire();
        EXPECT_FALSE(projet.GetDessinDansRapportAcoustique()) << "closing the report clears the mark";

        const std::string texte = TexteRtf(rtf);
        const std::string entete = std::string("\f") + Texte("RTF_002") + "\n\n\n\n\n" + Texte("RTF_004") + "\n\n\n";
        EXPECT_EQ(texte.starts_with(entete), !c.compact) << texte;
        if (!c.compact) {
            EXPECT_NE(rtf.find("\\qc\\b\\ul\n" + Texte("RTF_002")), std::string::npos);
        }
        const std::vector<SImageRtf> images = ImagesRtf(rtf);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].Largeur, 2000);
        EXPECT_EQ(images[0].Hauteur, hauteur);
        EXPECT_NEAR(hauteur, 1000, 10);
        // The writer's scale is a whole percentage: a few percent short at most.
        EXPECT_NEAR(images[0].HauteurCm, c.hauteurCm, 0.03 * c.hauteurCm);
        EXPECT_TRUE(AutreQueBlanc(images[0].Image));

        // The chosen floor is drawn once more, over the project.
        if (!c.selection) primitivesSansSelection = primitives;
        else EXPECT_GT(primitives, primitivesSansSelection);
    }
    EXPECT_TRUE(Montres().empty());
}

TEST_F(RapportTest, ImpressionDesVuesCochees) {
    OuvrirAtelier();
    // The items start checked; their handlers invert the mark.
    for (QAction* element : {Fenetre().MenuImprimeVueCote, Fenetre().MenuImprimeVueFace, Fenetre().MenuImprimeVueDessus}) {
        ASSERT_TRUE(element->isChecked());
        element->trigger();
        EXPECT_FALSE(element->isChecked());
    }
    struct Cas {
        const char* nom;
        bool toutes;
        int pages;
    };
    for (const Cas& c : {Cas{"Vue 3D seule", false, 1}, Cas{"les quatre vues", true, 4}}) {
        SCOPED_TRACE(c.nom);
        if (c.toutes)
            for (QAction* element : {Fenetre().MenuImprimeVueCote, Fenetre().MenuImprimeVueFace,
                                     Fenetre().MenuImprimeVueDessus})
                element->trigger();
        const std::string pdf = m_Dossier + "/" + c.nom + ".pdf";
        Script().AjouterImpression(pdf);
        Fenetre().SpeedButtonImprimer->click();
        const std::string contenu = Lire(pdf);
        static const QRegularExpression kPage(QStringLiteral("/Type\\s*/Page[^s]"));
        EXPECT_EQ(QString::fromLatin1(contenu).count(kPage), c.pages);
        // Each view is back as it was.
        for (TGraphique* vue : {Fenetre().VueCote, Fenetre().VueFace, Fenetre().Vue3D, Fenetre().VueDessus}) {
            EXPECT_FALSE(vue->isMaximized());
            EXPECT_EQ(vue->Dessin()->CouleurFond(), QColor(0xF5, 0xF5, 0xF5));
        }
    }
    // A cancelled set-up prints nothing.
    Script().AjouterImpression(std::nullopt);
    Fenetre().MenuImprimeSoumettreClick(Fenetre().MenuImprimeSoumettre);
    EXPECT_TRUE(Montres().empty());
}

TEST_F(RapportTest, VueActiveDansLePressePapier) {
    OuvrirAtelier();
    QClipboard* pressePapier = QGuiApplication::clipboard();

    // No active view, or the active one minimised: nothing happens.
    pressePapier->clear();
    Fenetre().ZoneMdi->setActiveSubWindow(nullptr);
    Fenetre().MenuFichierPressePapierClick(Fenetre().MenuFichierPressePapier);
    EXPECT_TRUE(pressePapier->image().isNull());
    Fenetre().VueFace->showMinimized();
    Fenetre().ZoneMdi->setActiveSubWindow(Fenetre().VueFace);
    Fenetre().MenuFichierPressePapierClick(Fenetre().MenuFichierPressePapier);
    EXPECT_TRUE(pressePapier->image().isNull());
    Fenetre().VueFace->showNormal();

    Fenetre().ZoneMdi->setActiveSubWindow(Fenetre().Vue3D);
    ASSERT_TRUE(Fenetre().Vue3D->EstActive());
    Fenetre().MenuFichierPressePapierClick(Fenetre().MenuFichierPressePapier);
    const QImage image = pressePapier->image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), Fenetre().Vue3D->Dessin()->size());
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << "the view is taken on white";
    EXPECT_TRUE(AutreQueBlanc(image));
    EXPECT_EQ(Fenetre().Vue3D->Dessin()->CouleurFond(), QColor(0xF5, 0xF5, 0xF5));
    EXPECT_TRUE(Montres().empty());
    pressePapier->clear();
}

// A report whose folder went away while it was open cannot be put in place: every way of closing
// it says so with its path, instead of losing it in silence.
TEST_F(RapportTest, UnRapportPerduEstSignale) {
    OuvrirAtelier();
    const std::string autre = CopieAtelierDatee("autre.hvn");
    struct Cas {
        const char* nom;
        std::function<void()> fermer;
    };
    const Cas cas[] = {
        {"Fermer rapport", [this] { Fenetre().MenuFichierFermerRapportClick(Fenetre().MenuFichierFermerRapport); }},
        {"Nouveau rapport", [this] {
             Script().AjouterReponse(IDOK);
             Script().AjouterFichier(std::nullopt);
             Fenetre().MenuFichierNouveauRapportClick(Fenetre().MenuFichierNouveauRapport);
         }},
        {"Nouveau projet", [this] { Fenetre().FileNew(Fenetre().MenuFichierNouveau); }},
        {"Ouvrir un projet", [this, autre] { Ouvrir(autre); }},
        {"Fin du programme", [this] { m_Fenetre.reset(); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string dossier = m_Dossier + "/perdu";
        fs::create_directories(dossier);
        const std::string chemin = dossier + "/rapport.doc";
        ASSERT_EQ(Fenetre().Rapport()->Ouvrir(chemin, false), 1);
        fs::remove_all(dossier);
        const std::string signale = Texte("MSG_ERR_RAPPORT_NON_ENREGISTRE", chemin);   // the texts go with the window
        c.fermer();
        const std::vector<std::string> montres = Montres();
        EXPECT_NE(std::find(montres.begin(), montres.end(), signale), montres.end());
        if (m_Fenetre) {
            EXPECT_FALSE(RapportOuvert());
        }
    }
}

// The workshop's report as a user makes it: the summary window (grabbed for a developer to look
// at), then the project's picture; the report is left beside the grab.
TEST_F(RapportTest, RapportDeLAtelier_Lisible) {
    OuvrirAtelier();
    ScripterResume("ButtonOK", nullptr, [](TPresentationResumee& resume) {
        EXPECT_FALSE(CHarnaisFenetre::Capturer(resume, "TPresentationResumee").empty());
        // The title fields only show the project's: read-only, and drawn so.
        for (const QLineEdit* champ : {resume.Titre, resume.SousTitre, resume.DateMaj}) {
            EXPECT_TRUE(champ->isReadOnly());
            EXPECT_EQ(champ->palette().color(QPalette::Base), champ->palette().color(QPalette::Window));
        }
        for (const std::string& coupe : CHarnaisFenetre::TextesCoupes(resume)) ADD_FAILURE() << coupe;
    });
    NouveauRapport(m_Dossier + "/atelier.doc");
    ASSERT_TRUE(RapportOuvert());
    {
        TDrawProjet dessin(Fenetre(), &Fenetre());
        dessin.show();
        dessin.close();
    }
    const std::string rtf = FermerEtLire();
    const std::string texte = TexteRtf(rtf);
    EXPECT_NE(texte.find(Fenetre().Projet()->GetTitre()), std::string::npos);
    EXPECT_EQ(ImagesRtf(rtf).size(), 4u);
    Ecrire((fs::path(CheminExecutable()).parent_path() / "captures" / "RapportAtelier.doc").string(), rtf);
    EXPECT_TRUE(Montres().empty());
}

}  // namespace
