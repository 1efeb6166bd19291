#include "core/Services.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "platform/TexteQt.h"

namespace {

// Message boxes of the program, on Qt.
class CServicesQt : public CServicesFenetres {
public:
    int Message(const std::string& texte, const std::string& titre, TypeMessage type, int boutons) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            // No window can be shown (a tool run from a terminal): say it on stderr and answer
            // as the box would by default.
            const std::string ligne = titre.empty() ? texte : titre + " : " + texte;
            std::fprintf(stderr, "%s\n", Cp1252VersUtf8(ligne).c_str());
            return ReponseParDefaut(boutons);
        }

        QMessageBox boite;
        boite.setWindowTitle(titre.empty() ? QStringLiteral("Halvane") : VersQ(titre));
        boite.setTextFormat(Qt::PlainText);  // a path or a typed text is never read as markup
        boite.setText(VersQ(texte));
        switch (type) {
            case TypeMessage::Simple: boite.setIcon(QMessageBox::NoIcon); break;
            case TypeMessage::Information: boite.setIcon(QMessageBox::Information); break;
            case TypeMessage::Avertissement: boite.setIcon(QMessageBox::Warning); break;
            case TypeMessage::Question: boite.setIcon(QMessageBox::Question); break;
            case TypeMessage::Erreur: boite.setIcon(QMessageBox::Critical); break;
        }
        switch (boutons) {
            case MB_OKCANCEL: boite.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
            case MB_YESNO: boite.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
            case MB_YESNOCANCEL:
                boite.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                break;
            default: boite.setStandardButtons(QMessageBox::Ok); break;
        }
        boite.exec();

        switch (boite.standardButton(boite.clickedButton())) {
            case QMessageBox::Ok: return IDOK;
            case QMessageBox::Cancel: return IDCANCEL;
            case QMessageBox::Yes: return IDYES;
            case QMessageBox::No: return IDNO;
            default: break;
        }
        // Closed without a button: Cancel when there is one, else the answer that commits nothing.
        if (boutons == MB_OKCANCEL || boutons == MB_YESNOCANCEL) return IDCANCEL;
        return boutons == MB_YESNO ? IDNO : IDOK;
    }
};

std::unique_ptr<CServicesFenetres>& ServicesInstalles() {
    static std::unique_ptr<CServicesFenetres> services;
    return services;
}

}  // namespace

int ReponseParDefaut(int boutons) { return boutons == MB_YESNO || boutons == MB_YESNOCANCEL ? IDYES : IDOK; }

int CServicesScriptes::Message(const std::string& texte, const std::string& titre, TypeMessage type, int boutons) {
    m_Messages.push_back({texte, titre, type, boutons});
    if (m_Reponses.empty()) return ReponseParDefaut(boutons);
    const int reponse = m_Reponses.front();
    m_Reponses.pop_front();
    return reponse;
}

CServicesFenetres& Services() {
    std::unique_ptr<CServicesFenetres>& services = ServicesInstalles();
    if (!services) services = std::make_unique<CServicesQt>();
    return *services;
}

std::unique_ptr<CServicesFenetres> InstallerServices(std::unique_ptr<CServicesFenetres> services) {
    std::unique_ptr<CServicesFenetres> precedents = std::move(ServicesInstalles());
    ServicesInstalles() = std::move(services);
    return precedents;
}
