#pragma once
// The fingerprint of a file's content as the programs take it, for tests that compare it.
#include <string>

#include <QCryptographicHash>

// The SHA-256 of a text in lowercase hexadecimal: the fingerprint of a file holding it.
inline std::string EmpreinteTexte(const std::string& texte) {
    return QCryptographicHash::hash(QByteArray::fromStdString(texte), QCryptographicHash::Sha256).toHex().toStdString();
}
