#pragma once
// A whole file as bytes, read and written, for tests that compare what was written.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <QCryptographicHash>

#include "platform/AppelsFichiers.h"

// The SHA-256 of a text in lowercase hexadecimal: the fingerprint of a file holding it.
inline std::string EmpreinteTexte(const std::string& texte) {
    return QCryptographicHash::hash(QByteArray::fromStdString(texte), QCryptographicHash::Sha256).toHex().toStdString();
}

// The file's bytes; empty when it cannot be read.
inline std::string LireFichierTest(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Writes the bytes as they are (code page 1252, line ends untouched); false when it fails.
inline bool EcrireFichierTest(const std::string& chemin, const std::string& contenu) {
    FILE* f = std::fopen(chemin.c_str(), "wb");
    if (!f) return false;
    const bool ecrit = std::fwrite(contenu.data(), 1, contenu.size(), f) == contenu.size();
    return std::fclose(f) == 0 && ecrit;
}

// Waits for the clock the system dates changes with to pass the file's change time, as it does
// between two saves: changes within one tick of it are dated alike. Its state before, in `avant`;
// false when the file cannot be read.
inline bool AttendreApresDernierChangement(const std::string& chemin, struct stat& avant) {
    if (::stat(chemin.c_str(), &avant) != 0) return false;
    for (int essai = 0; essai < 1000; ++essai) {
        struct timespec maintenant {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &maintenant);
        if (maintenant.tv_sec > avant.st_ctim.tv_sec ||
            (maintenant.tv_sec == avant.st_ctim.tv_sec && maintenant.tv_nsec > avant.st_ctim.tv_nsec))
            return true;
        ::usleep(1000);
    }
    return true;
}

// Writes the file again in place (the same inode), then sets its times of last access and write
// back to what they were, as `cp -p` or `touch -r` do, once the clock passed its change time
// (AttendreApresDernierChangement). False when a step fails.
inline bool RecrireEnRemettantSaDate(const std::string& chemin, const std::string& contenu) {
    struct stat avant {};
    if (!AttendreApresDernierChangement(chemin, avant)) return false;
    // Emptied and written, not replaced: the same inode.
    if (!EcrireFichierTest(chemin, contenu)) return false;
    const struct timespec temps[2] = {avant.st_atim, avant.st_mtim};
    return ::utimensat(AT_FDCWD, chemin.c_str(), temps, 0) == 0;
}

// Every entry of the folder and of its subfolders by its path below it: a file's bytes, a
// folder as "<dossier>". Two equal maps mean the folder was left byte for byte as it was. A
// folder's lock file is not listed: the first change made there creates it, and it holds nothing.
inline std::map<std::string, std::string> ContenusDossier(const std::filesystem::path& dossier) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> contenus;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dossier)) {
        if (e.path().filename() == kNomVerrouDossier) continue;
        const std::string nom = fs::relative(e.path(), dossier).string();
        contenus[nom] = e.is_directory() ? "<dossier>" : LireFichierTest(e.path().string());
    }
    return contenus;
}
