#include "model/acoustique/CEnergiesNiveaux.h"

#include <cmath>

CEnergiesNiveaux::CEnergiesNiveaux(double attenuation)
    : m_Attenuation(attenuation), m_Pages((kEntrees + kEntreesPage - 1) / kEntreesPage) {}

double CEnergiesNiveaux::Calculer(float niveau) {
    const double energie = std::pow(10.0, (static_cast<double>(niveau) - m_Attenuation) / 10.0);
    const double position = static_cast<double>(niveau) * 1000.0 + (kMilliemesMax + 0.5);
    if (!(position >= 0.0 && position < static_cast<double>(kEntrees))) return energie;
    const auto indice = static_cast<std::uint32_t>(position);
    // Only the float a "%.3f" text reads as (the double nearest the thousandth, then rounded to a
    // float) takes the entry: a level off the thousandths never holds it from the one that lies on.
    const double milliemes = static_cast<double>(static_cast<std::int64_t>(indice) - kMilliemesMax);
    const float reference = static_cast<float>(milliemes / 1000.0);
    if (std::bit_cast<std::uint32_t>(reference) != std::bit_cast<std::uint32_t>(niveau)) return energie;
    std::unique_ptr<SEntree[]>& page = m_Pages[indice >> kBitsPage];
    if (!page) page = std::make_unique<SEntree[]>(kEntreesPage);
    page[indice & (kEntreesPage - 1)] = {std::bit_cast<std::uint32_t>(niveau), energie};
    return energie;
}
